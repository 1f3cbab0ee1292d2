// A read-only look at a preference store file from outside its owner, as a second process would see it
// after a crash: only what has been committed. Tests that check what survives a kill use it. Test code.
#pragma once

#include <sqlite3.h>

#include <filesystem>
#include <optional>
#include <string>

#include "engine/store/JsonRecord.h"

namespace testing_support {

class StoreFile {
 public:
  // Opens `dir`/PlayerPrefs.sqlite3 read-only; `ok()` is false when it is missing or unreadable.
  explicit StoreFile(const std::filesystem::path& dir) {
    const std::filesystem::path path = dir / "PlayerPrefs.sqlite3";
    if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
      sqlite3_close(db_);
      db_ = nullptr;
    }
  }
  ~StoreFile() { sqlite3_close(db_); }
  StoreFile(const StoreFile&) = delete;
  StoreFile& operator=(const StoreFile&) = delete;

  bool ok() const { return db_ != nullptr; }

  // The committed text under key; absent when the key (or the table) is not there.
  std::optional<std::string> Text(const std::string& key) const {
    if (!db_) return std::nullopt;
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db_, "SELECT value FROM prefs WHERE key = ?1", -1, &stmt, nullptr) != SQLITE_OK) {
      sqlite3_finalize(stmt);
      return std::nullopt;
    }
    sqlite3_bind_text(stmt, 1, key.c_str(), -1, SQLITE_TRANSIENT);
    std::optional<std::string> value;
    if (sqlite3_step(stmt) == SQLITE_ROW) {
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
      value = text ? std::string(text) : std::string();
    }
    sqlite3_finalize(stmt);
    return value;
  }

  // The committed record under key; absent when missing or unreadable as a T.
  template <class T>
  std::optional<T> Record(const std::string& key) const {
    std::optional<std::string> text = Text(key);
    if (!text) return std::nullopt;
    T record{};
    if (!engine::FromJsonText(*text, record)) return std::nullopt;
    return record;
  }

 private:
  sqlite3* db_ = nullptr;
};

}  // namespace testing_support
