/*
 * Answers with today's date from a replaceable source function, falling back to the system's local
 * time while that source is empty.
 */
#include "game/progress/LocalToday.h"

#include <ctime>

namespace {
std::function<LocalDate()>& Source() {
  static std::function<LocalDate()> source;
  return source;
}
}  // namespace

LocalDate LocalToday::Get() {
  if (Source()) return Source()();
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // The tm fields count years from 1900 and months from 0.
  return LocalDate{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

void LocalToday::SetSource(std::function<LocalDate()> source) {
  Source() = std::move(source);
}

void LocalToday::SetFixed(int year, int month, int day) {
  Source() = [date = LocalDate{year, month, day}] { return date; };
}
