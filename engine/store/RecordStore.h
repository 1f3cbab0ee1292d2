// How a record travels to and from the preference store, shared by the game's and the services package's
// GameSaveData: a record is written whole as compact JSON under its key; reading fills a record from the
// text, and unreadable text can be set aside under a backup key. Plain helpers, no state. Main thread.
#pragma once

#include <optional>
#include <string>

#include "engine/store/JsonRecord.h"
#include "engine/store/PrefsBatch.h"

namespace engine {

class RecordStore {
 public:
  // Writes the record; `flush` makes it durable before returning.
  template <class T>
  static void Write(const std::string& name, const T& data, bool flush) {
    WriteText(name, ToJsonText(data));
    if (flush) Flush();
  }

  // The record under name; absent when the key is missing or its text is empty. Text that cannot be read
  // as a T is also absent, with the reason in `error` for the caller to act on.
  template <class T>
  static std::optional<T> Read(const std::string& name, std::string* error = nullptr) {
    if (error) error->clear();
    std::string text = GetData(name);
    if (text.empty()) return std::nullopt;
    T record{};
    std::string why;
    if (!FromJsonText(text, record, &why)) {
      if (error) *error = why.empty() ? "unreadable record" : why;
      return std::nullopt;
    }
    return record;
  }

  // Read for owners that start from defaults: unreadable text is logged with its key and kept under a
  // backup key (nothing is lost), and absent is returned.
  template <class T>
  static std::optional<T> ReadOrSetAside(const std::string& name, const std::string& logPrefix) {
    std::string error;
    auto record = Read<T>(name, &error);
    if (!record && !error.empty()) SetAside(name, error, logPrefix);
    return record;
  }

  static std::string GetData(const std::string& name);
  static bool Exist(const std::string& name);
  // Keeps the text of `name` under "<name>.unreadable" (or ".unreadable.2", … when taken) and returns
  // that key.
  static std::string SetAside(const std::string& name, const std::string& error,
                              const std::string& logPrefix);
  // Copies the text of `name` to the next free backup key (as SetAside names it), saves, and returns
  // that key; the record itself stays. For a record that is repaired rather than replaced.
  static std::string KeepCopy(const std::string& name);
  static void WriteText(const std::string& name, const std::string& text);
  // Durable at once, or at the end of the open batch.
  static void Flush();
  // Holds every flush back until it ends, then commits the writes made meanwhile in one transaction:
  // `auto batch = RecordStore::Batch();` around the records one moment changes.
  static PrefsBatch Batch();
};

}  // namespace engine
