// The services package's gateway to the preference store, shared with the game: a record is written whole
// as compact JSON under its key. `Save` flushes at once; `DefaultSave` only writes, and the value reaches
// the file with the next flush (any Save of either side, or the store's close). A single-instance
// manager. Main thread.
#pragma once

#include <optional>
#include <string>

#include "engine/store/RecordStore.h"
#include "services/core/Singleton.h"

namespace VantorSDK {

class GameSaveData : public Singleton<GameSaveData> {
  ENGINE_COMPONENT(GameSaveData, "VantorSDK.GameSaveData")

 public:
  static constexpr const char* kLogPrefix = "[VantorSDK]:";

  template <class T>
  void Save(const std::string& name, const T& data) {
    engine::RecordStore::Write(name, data, true);
  }

  template <class T>
  void DefaultSave(const std::string& name, const T& data) {
    engine::RecordStore::Write(name, data, false);
  }

  // The record under name; absent when missing or empty. Unreadable text is absent too, with the reason
  // in `error`.
  template <class T>
  std::optional<T> Load(const std::string& name, std::string* error = nullptr) {
    return engine::RecordStore::Read<T>(name, error);
  }

  // Load for owners that start from defaults: unreadable text is logged and kept under a backup key.
  template <class T>
  std::optional<T> LoadOrSetAside(const std::string& name) {
    return engine::RecordStore::ReadOrSetAside<T>(name, kLogPrefix);
  }

  std::string GetData(const std::string& name) { return engine::RecordStore::GetData(name); }
  bool Exist(const std::string& name) { return engine::RecordStore::Exist(name); }
  // Keeps the unreadable text of `name` under a new backup key and returns that key.
  std::string SetAside(const std::string& name, const std::string& error) {
    return engine::RecordStore::SetAside(name, error, kLogPrefix);
  }
};

}  // namespace VantorSDK
