// The services package's single-instance pattern: the same pattern as the game's (one instance per type,
// found in the scenes or made on a holder that survives scene changes). Services types name themselves
// "VantorSDK.<Class>" with ENGINE_COMPONENT. Main thread.
#pragma once

#include "engine/scene/Singleton.h"

namespace VantorSDK {

template <class T>
using Singleton = engine::Singleton<T>;

}  // namespace VantorSDK
