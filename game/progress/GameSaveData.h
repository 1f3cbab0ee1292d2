// The gateway between the game's records and the preference store: a record is written whole as compact
// JSON under its key and the store is flushed at once, so a change is durable when Save returns.
// A single-instance manager. Main thread.
#pragma once

#include <optional>
#include <string>

#include "engine/log/Log.h"
#include "engine/store/JsonRecord.h"
#include "engine/store/PlayerPrefs.h"
#include "game/progress/Singleton.h"

class GameSaveData : public Singleton<GameSaveData> {
  ENGINE_COMPONENT(GameSaveData, "GameSaveData")

 public:
  template <class T>
  void Save(const std::string& name, const T& data) {
    WriteText(name, engine::ToJsonText(data));
    Flush();
  }

  // The record under name; absent when the key is missing or its text is empty. Text that cannot be read
  // as a T is also absent, with the reason in `error` for the caller to act on.
  template <class T>
  std::optional<T> Load(const std::string& name, std::string* error = nullptr) {
    if (error) error->clear();
    std::string text = GetData(name);
    if (text.empty()) return std::nullopt;
    T record{};
    std::string why;
    if (!engine::FromJsonText(text, record, &why)) {
      if (error) *error = why.empty() ? "unreadable record" : why;
      return std::nullopt;
    }
    return record;
  }

  // Load for owners that start from defaults when their record is unreadable: the unreadable text is
  // logged with its key and kept under a backup key (nothing is lost), and absent is returned.
  template <class T>
  std::optional<T> LoadOrSetAside(const std::string& name) {
    std::string error;
    auto record = Load<T>(name, &error);
    if (!record && !error.empty()) SetAside(name, error);
    return record;
  }

  std::string GetData(const std::string& name);
  bool Exist(const std::string& name);

  // The backup key an unreadable record of `name` was last kept under ("" when none).
  std::string SetAside(const std::string& name, const std::string& error);

 protected:
  void WriteText(const std::string& name, const std::string& text);
  void Flush();
};
