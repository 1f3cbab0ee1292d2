#include "game/board/DataLevelCsv.h"

#include "engine/log/Log.h"
#include "engine/scene/Resources.h"
#include "game/rules/LevelLayout.h"

void DataLevelCsv::InitData(const std::string& type, const std::string& dataName) {
  engine::Log::Info("DataLevelCsv InitData dataName = " + dataName);
  if (type != "normal" && type != "daily") return;
  auto text = engine::Resources::LoadText("Level/" + type + "/" + dataName);
  if (!text)
    engine::Log::Error("DataLevelCsv: level file '" + dataName + "' is missing; its chapter is empty");
  auto lines = text ? game::LevelLine::SplitFile(*text) : std::vector<std::string>{};
  if (type == "normal") {
    // Lines and file name are appended together, keeping both lists on the same index.
    normalLevelData.push_back(std::move(lines));
    normalNames_.push_back(dataName);
  } else {
    dailyLevelData.push_back(std::move(lines));
    dailyNames_.push_back(dataName);
  }
}

game::LevelRows DataLevelCsv::GetLevelData(const std::string& type, int chapter, int level) {
  const std::vector<std::vector<std::string>>* data = nullptr;
  const std::vector<std::string>* names = nullptr;
  if (type == "normal") {
    data = &normalLevelData;
    names = &normalNames_;
  } else if (type == "daily") {
    data = &dailyLevelData;
    names = &dailyNames_;
  }
  auto refuse = [&] {
    engine::Log::Error("GetLevelData chapter = " + std::to_string(chapter) +
                       ", level = " + std::to_string(level));
    return game::LevelRows{};
  };
  // Chapter and level count from 1, so chapter 3 reads index 2; both bounds are tested before the
  // subtraction.
  if (!data || chapter < 1 || chapter > static_cast<int>(data->size())) return refuse();
  const auto& lines = (*data)[chapter - 1];
  if (level < 1 || level > static_cast<int>(lines.size())) return refuse();
  auto parsed = game::LevelLine::Parse(lines[level - 1]);
  // A line that cannot be read, or read but not played, is named with its file and level and loads empty.
  std::optional<std::string> fault;
  // Playability is judged only on rows that parsed; otherwise the parse error is the fault.
  if (!parsed.ok())
    fault = parsed.error->Describe();
  else
    fault = game::LevelLayout::Unplayable(parsed.rows);
  if (fault) {
    // The level lists are public and can be filled without names, hence the fallback.
    std::string file = chapter <= static_cast<int>(names->size()) ? (*names)[chapter - 1] : "?";
    engine::Log::Error("GetLevelData: Level/" + type + "/" + file + " level " + std::to_string(level) + ", " +
                       *fault + "; the level loads empty");
    return {};
  }
  return std::move(parsed.rows);
}

void DataLevelCsv::LoadAll() {
  // Array order gives chapters 1 to 20. Calling this again would append the same packs as 21 to
  // 40.
  for (const char* name :
       {nconf1,  nconf2,  nconf3,  nconf4,  nconf5,  nconf6,  nconf7,  nconf8,  nconf9,  nconf10,
        nconf11, nconf12, nconf13, nconf14, nconf15, nconf16, nconf17, nconf18, nconf19, nconf20}) {
    InitData("normal", name);
  }
  for (const char* name : {dconf1, dconf2, dconf3}) InitData("daily", name);
}
