#include "app/frontend/FrameReport.h"

#include <time.h>

#include <algorithm>
#include <cstdio>

namespace frontend {
namespace {

double ClockMs(clockid_t clock) {
  timespec ts{};
  clock_gettime(clock, &ts);
  return ts.tv_sec * 1000.0 + ts.tv_nsec / 1e6;
}

// "median 0.041, p95 0.120, max 3.200 ms" over the values; "none" when there are none.
std::string Spread(std::vector<double> v) {
  // Keeps the code below from wrapping size() - 1 and dividing by zero.
  if (v.empty()) return "none";
  std::sort(v.begin(), v.end());
  auto at = [&](double q) {
    // Picks the nearest rank without interpolating: for four values the median is index 0.5 * 3 +
    // 0.5 = 2, the upper middle one.
    return v[std::min(v.size() - 1, static_cast<size_t>(q * (v.size() - 1) + 0.5))];
  };
  double sum = 0;
  for (double x : v) sum += x;
  char line[160];
  std::snprintf(line, sizeof line, "median %.3f, mean %.3f, p95 %.3f, max %.3f ms", at(0.5), sum / v.size(),
                at(0.95), v.back());
  return line;
}

}  // namespace

FrameReport::FrameReport() : runStart_(ProcessCpuMs()), wallStart_(ClockMs(CLOCK_MONOTONIC)) {}

double FrameReport::ProcessCpuMs() {
#ifdef __EMSCRIPTEN__
  // The page has no CPU clock (it reads as zero); the game runs on the page's one thread, so the time a
  // frame's turn takes there is its CPU time.
  return ClockMs(CLOCK_MONOTONIC);
#else
  return ClockMs(CLOCK_PROCESS_CPUTIME_ID);
#endif
}

// Must precede EndFrame, which subtracts the reading taken here.
void FrameReport::BeginFrame() {
  frameStart_ = ProcessCpuMs();
}

void FrameReport::EndFrame(bool drew) {
  Add(ProcessCpuMs() - frameStart_, drew);
}

void FrameReport::Add(double cpuMs, bool drew) {
  all_.push_back(cpuMs);
  (drew ? drawn_ : still_).push_back(cpuMs);
}

std::string FrameReport::Text(double runCpuMs, double wallMs) const {
  if (runCpuMs < 0) runCpuMs = ProcessCpuMs() - runStart_;
  if (wallMs < 0) wallMs = ClockMs(CLOCK_MONOTONIC) - wallStart_;
  char head[200];
  std::snprintf(head, sizeof head, "frames: %zu run, %zu drawn, %zu with nothing to draw\n", all_.size(),
                drawn_.size(), all_.size() - drawn_.size());
  char tail[200];
  // Several busy threads can exceed 100%: 300 ms of CPU over 200 ms prints 150.0%.
  std::snprintf(tail, sizeof tail, "frame report: CPU %.1f ms over %.1f ms of wall clock (%.1f%%)", runCpuMs,
                wallMs, wallMs > 0 ? 100.0 * runCpuMs / wallMs : 0.0);
  return std::string("frame report: ") + head + "frame report: CPU per frame " + Spread(all_) +
         "\nframe report: CPU per drawn frame " + Spread(drawn_) +
         "\nframe report: CPU per frame with nothing to draw " + Spread(still_) + "\n" + tail;
}

}  // namespace frontend
