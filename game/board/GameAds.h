// The advertising calls the screens make (rewarded videos and the screen-change video), as hooks the
// services side installs when its mediation core runs. Unset, ads are off: no video can be watched and
// nothing is shown. Process-wide; main thread.
#pragma once

#include <functional>

class GameAds {
 public:
  struct Hooks {
    std::function<bool()> canWatchVideo;
    // Runs the callback once, after a video watched to its end; never when it is skipped or fails.
    std::function<void(std::function<void()>)> showRewardedVideo;
    std::function<void()> showSwitchMenuVideo;
  };

  static bool canWatchVideo();
  static void ShowRewardedVideo(std::function<void()> callback);
  static void ShowSwitchMenuVideo();

  // Replaces all hooks; an empty Hooks turns ads off again.
  static void Install(Hooks hooks);

 private:
  static Hooks& Current();
};
