/*
 * Forwards each call to a hook kept in one function-local static, testing it first because calling
 * an empty std::function throws.
 */
#include "game/board/GameAds.h"

#include "engine/log/Log.h"

GameAds::Hooks& GameAds::Current() {
  static Hooks hooks;
  return hooks;
}

void GameAds::Install(Hooks hooks) {
  Current() = std::move(hooks);
}

bool GameAds::canWatchVideo() {
  return Current().canWatchVideo && Current().canWatchVideo();
}

void GameAds::ShowRewardedVideo(std::function<void()> callback) {
  if (!Current().showRewardedVideo) {
    engine::Log::Info("GameAds: ads are off, no rewarded video");
    // The callback is dropped without running, so the caller gets no signal.
    return;
  }
  Current().showRewardedVideo(std::move(callback));
}

void GameAds::ShowSwitchMenuVideo() {
  if (Current().showSwitchMenuVideo) Current().showSwitchMenuVideo();
}
