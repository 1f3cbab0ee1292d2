// What an autoplay run did: levels won, the dealer's redeals and restarts, the mixed play, gifts
// pressed, stars, error lines, time, frames and the store's size, plus each level that was not won with
// what went wrong and the seed that replays it. Filled by AutoPlayer; printed by the command.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tools/autoplay/AdTally.h"

namespace tools::autoplay {

// One level that was not won: where, the seed its deal had, and what happened.
struct LevelFailure {
  bool daily = false;
  int chapter = 0;  // the mode id, or the daily difficulty 1..3
  int level = 0;
  std::uint64_t seed = 0;
  std::string what;
  std::string Describe() const;
};

struct AutoplayReport {
  int levelsPlanned = 0;
  int levelsWon = 0;
  int normalWon = 0;
  int dailyWon = 0;
  int firstWins = 0;  // normal levels that were not finished before this run won them
  int redeals = 0;
  int restarts = 0;
  int mixedLevels = 0;
  int undos = 0;
  int hints = 0;
  int hintsGiven = 0;  // put into the profile so every hint could be paid
  int shuffles = 0;
  int levelGifts = 0;   // the gift dialog of a tenth first win, its OK pressed
  int dailyAwards = 0;  // the award of a won day on the calendar, its OK pressed
  int loginGifts = 0;
  int loginHints = 0;      // hints the login gifts put into the profile, OK pressed at once or not
  int loginHintsDue = 0;   // hints their streak days give
  int ratePrompts = 0;     // closed; none is expected while ads are off
  int levelsUnlocked = 0;  // locked modes or levels of the range opened in the store before playing
  int appRestarts = 0;     // reopened on the same data after a level went wrong
  int starsBefore = 0;
  int stars = 0;  // UIControl::GetPresentStar at the end
  int errors = 0;
  int warnings = 0;
  std::vector<std::string> firstErrors;
  std::vector<std::string> firstWarnings;
  std::vector<LevelFailure> failures;
  // Error and warning lines by their text: a failure logged once a frame shows as one text many times.
  std::map<std::string, int> lineCounts;
  // Played with the services server, the ads' bootstrap and the simulated networks.
  bool withAds = false;
  // Played on the board's rules alone (BoardPlayer): no screens, gifts, stars, frames or store.
  bool boardState = false;
  AdFigures ads;
  bool crashed = false;
  bool stopped = false;  // gave up after too many failures
  double seconds = 0;
  double simulatedSeconds = 0;
  std::uint64_t frames = 0;
  std::uintmax_t storeBytes = 0;
  std::filesystem::path dataDir;
  bool dataKept = false;

  int ExpectedStars() const { return starsBefore + firstWins; }
  // The most repeated error or warning line and how often it came (0 when none).
  std::pair<std::string, int> MostRepeatedLine() const;
  // With ads: no reward paid twice or without its video, no wait on an ad past the moment's guard.
  bool AdsOk() const;
  // Every planned level won, the stars as expected, every login gift paid, no error line, no crash,
  // and with ads AdsOk.
  bool Ok() const;
  // The report as a table for people.
  std::string Table() const;
  // The same figures in one line of JSON.
  nlohmann::ordered_json Json() const;
};

}  // namespace tools::autoplay
