// Which path the sound managers take: the phone's low-latency path (effects preloaded once) or the
// editor path (each play loads its file onto the first idle source). The desktop game stands in for the
// phone, so the default is android; tests and a --platform switch replace the function. Main thread.
#pragma once

#include <functional>

struct SoundPlatform {
  static inline std::function<bool()> IsAndroid = [] { return true; };
  static bool Android() { return !IsAndroid || IsAndroid(); }
};
