// What `mahjong --frame-report` prints when the run ends: how many frames ran and how many of them drew,
// the CPU time (process, all threads) each frame cost from its events to its present, and the CPU of
// the whole run against the wall clock (what an idle game costs). Owned by the frame loop; main thread.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace frontend {

class FrameReport {
 public:
  FrameReport();
  // Around one frame of the loop (the wait for events stays outside).
  void BeginFrame();
  void EndFrame(bool drew);
  // One frame's CPU in milliseconds, as EndFrame records it.
  void Add(double cpuMs, bool drew);
  // The report, one line per figure; `runCpuMs` and `wallMs` < 0 take this process's own.
  std::string Text(double runCpuMs = -1, double wallMs = -1) const;

  static double ProcessCpuMs();

 private:
  std::vector<double> all_, drawn_, still_;  // every frame; those that drew; those that did not
  double frameStart_ = 0;
  double runStart_ = 0;
  double wallStart_ = 0;
};

}  // namespace frontend
