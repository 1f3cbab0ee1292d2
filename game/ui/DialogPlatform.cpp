#include "game/ui/DialogPlatform.h"

namespace {
std::function<bool()>& Hook() {
  static std::function<bool()> hook;
  return hook;
}
}  // namespace

bool DialogPlatform::IsAndroid() {
  auto& hook = Hook();
  return hook ? hook() : true;
}

void DialogPlatform::SetIsAndroid(std::function<bool()> isAndroid) {
  Hook() = std::move(isAndroid);
}
