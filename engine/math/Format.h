// Number formatting as the diagnostic lines and labels expect it: a float printed with up to seven
// significant digits and no trailing zeros ("0.3", "9", "27.5"), the way the phone runtime prints them.
#pragma once

#include <string>

namespace engine {

std::string FormatFloat(double value, int significantDigits = 7);

}  // namespace engine
