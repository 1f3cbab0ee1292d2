/*
 * Prints through snprintf's %g form, with fixed names for NaN and the infinities.
 */
#include "engine/math/Format.h"

#include <cmath>
#include <cstdio>

namespace engine {

std::string FormatFloat(double value, int significantDigits) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.*g", significantDigits, value);
  std::string text = buffer;
  // Negative zero comes out as "-0"; its sign is dropped.
  if (text == "-0") text = "0";
  return text;
}

}  // namespace engine
