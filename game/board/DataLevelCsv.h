// Every board layout of the game, read once at start from the twenty normal and three daily pack files
// and kept for the run: chapter k of a kind is the k-th file loaded, level n its n-th non-empty line.
// A single-instance manager; filled by the loading scene, read by the game screen. Main thread.
#pragma once

#include <string>
#include <vector>

#include "engine/scene/Singleton.h"
#include "game/rules/LevelLine.h"

class DataLevelCsv : public engine::Singleton<DataLevelCsv> {
  ENGINE_COMPONENT(DataLevelCsv, "DataLevelCsv")

 public:
  static constexpr const char* nconf1 = "1.Novice";
  static constexpr const char* nconf2 = "2.Intermediate";
  static constexpr const char* nconf3 = "3.Regular";
  static constexpr const char* nconf4 = "4.Rainbow";
  static constexpr const char* nconf5 = "5.Advanced";
  static constexpr const char* nconf6 = "6.Expert";
  static constexpr const char* nconf7 = "7.Proficient";
  static constexpr const char* nconf8 = "8.Master";
  static constexpr const char* nconf9 = "9.Letter";
  static constexpr const char* nconf10 = "10.Mania";
  static constexpr const char* nconf11 = "11.Specialist";
  static constexpr const char* nconf12 = "12.RegularB";
  static constexpr const char* nconf13 = "13.RainbowB";
  static constexpr const char* nconf14 = "14.Super";
  static constexpr const char* nconf15 = "15.Champion";
  static constexpr const char* nconf16 = "16.Hero";
  static constexpr const char* nconf17 = "17.RegularC";
  static constexpr const char* nconf18 = "18.RainbowC";
  static constexpr const char* nconf19 = "19.Designer";
  static constexpr const char* nconf20 = "20.Artist";
  static constexpr const char* dconf1 = "1.dailylv1";
  static constexpr const char* dconf2 = "2.dailylv2";
  static constexpr const char* dconf3 = "3.dailylv3";

  std::vector<std::vector<std::string>> normalLevelData;
  std::vector<std::vector<std::string>> dailyLevelData;

  // Reads "Level/<type>/<dataName>" and appends its levels as the next chapter of the type. A missing
  // file logs an error and still appends an (empty) chapter, so later chapters keep their numbers.
  void InitData(const std::string& type, const std::string& dataName);
  // The rows of one level; empty (with an error line) for an unknown type, chapter or level, or a line
  // whose text is damaged.
  game::LevelRows GetLevelData(const std::string& type, int chapter, int level);
  void Init() {}
  // Every pack in load order, at once (tools and developer shortcuts; the game loads in batches).
  void LoadAll();

 private:
  std::vector<std::string> normalNames_, dailyNames_;  // file of each chapter, for error lines
};
