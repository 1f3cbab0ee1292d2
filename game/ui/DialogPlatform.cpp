/*
 * Answers from the stored hook when there is one, otherwise from the engine's platform kind.
 */
#include "game/ui/DialogPlatform.h"

#include "engine/platform/PlatformInfo.h"

namespace {
std::function<bool()>& Hook() {
  // Created on first use, so a hook can be set at any time.
  static std::function<bool()> hook;
  return hook;
}
}  // namespace

bool DialogPlatform::IsAndroid() {
  auto& hook = Hook();
  return hook ? hook() : engine::PlatformInfo::Kind() == engine::PlatformKind::android;
}

void DialogPlatform::SetIsAndroid(std::function<bool()> isAndroid) {
  Hook() = std::move(isAndroid);
}
