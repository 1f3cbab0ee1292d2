#include "app/mahjong/ThemeChoice.h"

#include "engine/store/RecordStore.h"
#include "game/progress/DataGameUser.h"

namespace mahjong {

bool StoreThemeChoice(int theme, std::string& error) {
  std::string why;
  auto profile = engine::RecordStore::Read<DataGameUserSave>(DataGameUser::kSaveKey, &why);
  // No profile and an empty reason means none is stored yet; a reason means unreadable data, which
  // a new profile must not overwrite.
  if (!profile && !why.empty()) {
    error = "the saved profile '" + std::string(DataGameUser::kSaveKey) + "' cannot be read (" + why +
            "); the theme is left as it is";
    return false;
  }
  DataGameUserSave saved = profile ? *profile : DataGameUser::NewProfile();
  saved.Theme = theme;
  engine::RecordStore::Write(DataGameUser::kSaveKey, saved, true);
  return true;
}

}  // namespace mahjong
