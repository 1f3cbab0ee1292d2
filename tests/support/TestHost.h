// The headless host of every flow test: a runtime with a fixed-step clock, a temporary data directory
// (removed afterwards), and a capture of every log line (also those the filter hides). Later layers add
// their stores and fakes here. One per test, on the test's thread.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/log/Log.h"
#include "engine/platform/LocalDateTime.h"
#include "engine/scene/Runtime.h"

namespace testing_support {

class TestHost {
 public:
  // Every run starts on this local date (simulated: it moves with the frames) and with this seed.
  static const engine::LocalDateTime kStartDate;
  static constexpr uint64_t kSeed = 20261222;

  explicit TestHost(double frameSeconds = 1.0 / 60.0);
  ~TestHost();

  engine::Runtime& runtime() { return *runtime_; }
  engine::Scene& scene() { return runtime_->scenes().active(); }
  const std::filesystem::path& dataDir() const { return dataDir_; }
  double frameSeconds() const { return frameSeconds_; }

  void RunFrames(int n);
  // Runs whole frames until at least `seconds` of clock time have passed.
  void RunSeconds(double seconds);
  // Runs frames until the predicate holds; false when `maxFrames` pass first.
  template <class Pred>
  bool RunUntil(Pred pred, int maxFrames = 10000) {
    for (int i = 0; i < maxFrames; ++i) {
      if (pred()) return true;
      RunFrames(1);
    }
    return pred();
  }

  // Ends this run as a quit would (managers torn down, store closed) and starts a new one on the same
  // data directory: what a player sees after closing and reopening the game.
  void Restart();

  // A node by "Root/Child/..." path in the loaded scenes; null when absent.
  engine::Node* Find(std::string_view path) const;
  // Presses the button at the path the way a tap would; false (and the reason in `lastError`) when the
  // node is missing, inactive or has no interactable button.
  bool Click(std::string_view path);
  void PressBack() { runtime_->input().backKeyDown = true; }

  const std::vector<engine::LogLine>& logs() const { return logs_; }
  // The number of captured lines that contain the text (at any level, or at the given one).
  int CountLog(std::string_view text) const;
  int CountLog(std::string_view text, engine::LogLevel level) const;
  void ClearLogs() { logs_.clear(); }
  std::string lastError;

 private:
  double frameSeconds_;
  std::filesystem::path dataDir_;
  std::vector<engine::LogLine> logs_;
  std::unique_ptr<engine::Runtime> runtime_;
};

}  // namespace testing_support
