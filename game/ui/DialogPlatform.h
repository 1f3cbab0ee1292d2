// The one platform fact the dialog framework reads: whether this run stands in for an Android phone, where
// the back key closes dialogs. Settable so the front-end (and tests) can wire in the platform kind; until
// then it answers true, as the desktop game runs as Android by default. Main thread.
#pragma once

#include <functional>

class DialogPlatform {
 public:
  static bool IsAndroid();
  // An empty function restores the default (Android).
  static void SetIsAndroid(std::function<bool()> isAndroid);
};
