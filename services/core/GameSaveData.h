// The services package's gateway to the preference store, shared with the game: a record is written whole
// as compact JSON under its key. `Save` flushes at once; `DefaultSave` only writes, and the value reaches
// the file with the next flush (any Save of either side, or the store's close). A single-instance
// manager. Main thread.
#pragma once

#include <optional>
#include <string>

#include "engine/store/JsonRecord.h"
#include "services/core/Singleton.h"

namespace VantorSDK {

class GameSaveData : public Singleton<GameSaveData> {
  ENGINE_COMPONENT(GameSaveData, "VantorSDK.GameSaveData")

 public:
  template <class T>
  void Save(const std::string& name, const T& data) {
    WriteText(name, engine::ToJsonText(data));
    Flush();
  }

  template <class T>
  void DefaultSave(const std::string& name, const T& data) {
    WriteText(name, engine::ToJsonText(data));
  }

  // The record under name; absent when missing or empty. Unreadable text is absent too, with the reason
  // in `error`.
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

  // Load for owners that start from defaults: unreadable text is logged and kept under a backup key.
  template <class T>
  std::optional<T> LoadOrSetAside(const std::string& name) {
    std::string error;
    auto record = Load<T>(name, &error);
    if (!record && !error.empty()) SetAside(name, error);
    return record;
  }

  std::string GetData(const std::string& name);
  bool Exist(const std::string& name);
  // Keeps the unreadable text of `name` under a new backup key and returns that key.
  std::string SetAside(const std::string& name, const std::string& error);

 private:
  void WriteText(const std::string& name, const std::string& text);
  void Flush();
};

}  // namespace VantorSDK
