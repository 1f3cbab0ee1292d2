// The one platform fact the dialog framework reads: whether this run stands in for an Android phone, where
// the back key closes dialogs. It follows engine::PlatformInfo's kind unless a hook is set (tests, tools).
// Main thread.
#pragma once

#include <functional>

class DialogPlatform {
 public:
  static bool IsAndroid();
  // An empty function goes back to the platform kind.
  static void SetIsAndroid(std::function<bool()> isAndroid);
};
