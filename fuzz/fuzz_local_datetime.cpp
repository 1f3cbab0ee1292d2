// Feeds arbitrary bytes to the "YYYY-MM-DDTHH:MM" reader (the `--now` option and saved moments) and
// checks that whatever it accepts is a valid moment that survives the calendar arithmetic.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/platform/LocalDateTime.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  engine::LocalDateTime value;
  std::string error;
  if (!engine::ParseLocalDateTime(text, value, &error)) {
    if (error.empty()) std::abort();  // a refusal always says why
    return 0;
  }
  if (!engine::IsValidLocalDateTime(value)) std::abort();
  if (value.dayOfWeek != engine::DayOfWeek(value.year, value.month, value.day)) std::abort();
  engine::LocalDateTime again;
  if (!engine::ParseLocalDateTime(engine::FormatLocalDateTime(value), again) || !(again == value))
    std::abort();
  if (!(engine::FromSecondsSinceEpoch(engine::SecondsSinceEpoch(value)) == value)) std::abort();
  engine::LocalDateTime later = engine::AddDays(value, 400);
  if (engine::DaysBetween(value, later) != 400) std::abort();
  return 0;
}
