// The gateway between the game's records and the preference store: a record is written whole as compact
// JSON under its key and the store is flushed at once, so a change is durable when Save returns.
// A single-instance manager. Main thread.
#pragma once

#include <optional>
#include <string>

#include "engine/scene/Singleton.h"
#include "engine/store/RecordStore.h"

class GameSaveData : public engine::Singleton<GameSaveData> {
  ENGINE_COMPONENT(GameSaveData, "GameSaveData")

 public:
  template <class T>
  void Save(const std::string& name, const T& data) {
    engine::RecordStore::Write(name, data, true);
  }

  // The record under name; absent when the key is missing or its text is empty. Text that cannot be read
  // as a T is also absent, with the reason in `error` for the caller to act on.
  template <class T>
  std::optional<T> Load(const std::string& name, std::string* error = nullptr) {
    return engine::RecordStore::Read<T>(name, error);
  }

  // Load for owners that start from defaults when their record is unreadable: the unreadable text is
  // logged with its key and kept under a backup key (nothing is lost), and absent is returned.
  template <class T>
  std::optional<T> LoadOrSetAside(const std::string& name) {
    return engine::RecordStore::ReadOrSetAside<T>(name, "");
  }

  std::string GetData(const std::string& name) { return engine::RecordStore::GetData(name); }
  bool Exist(const std::string& name) { return engine::RecordStore::Exist(name); }
  std::string SetAside(const std::string& name, const std::string& error) {
    return engine::RecordStore::SetAside(name, error, "");
  }
};
