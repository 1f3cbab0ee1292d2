// Today's date on the device's local clock as the stores see it (the profile's first day, the login
// streak). Tests and tools fix it; with no source set it reads the system's local time. Main thread.
#pragma once

#include <functional>

struct LocalDate {
  int year = 1970;
  int month = 1;  // 1..12
  int day = 1;    // 1..31
};

class LocalToday {
 public:
  static LocalDate Get();
  // An empty function goes back to the system clock.
  static void SetSource(std::function<LocalDate()> source);
  static void SetFixed(int year, int month, int day);
};
