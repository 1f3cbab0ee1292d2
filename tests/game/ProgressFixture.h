// A fresh run for the store tests: the test host, a fixed local date, and helpers to read and plant the
// stored text of a key. One per test.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/platform/LocalClock.h"
#include "engine/store/PlayerPrefs.h"
#include "tests/support/TestHost.h"

class ProgressTest : public ::testing::Test {
 protected:
  ProgressTest() { SetToday(2024, 3, 15); }

  static void SetToday(int year, int month, int day) {
    engine::LocalClock::Shared().SetFixed(year, month, day, 10, 0, 0);
  }

  static std::string Stored(const std::string& key) { return engine::PlayerPrefs::Get().GetString(key); }
  static void Plant(const std::string& key, const std::string& text) {
    engine::PlayerPrefs::Get().SetString(key, text);
    engine::PlayerPrefs::Get().Save();
  }
  // Replaces the stored text with a marker, so a later check can tell whether the owner saved since.
  static void MarkUnsaved(const std::string& key) { Plant(key, "unsaved"); }

  testing_support::TestHost host;
};
