#include "tools/autoplay/AutoplayReport.h"

#include <cstdio>

#include "services/ads/InterstitalController.h"

namespace tools::autoplay {

// For a normal level chapter holds the mode: "mode 3 level 12 (seed 9): ..." against "daily 2
// level 40 (seed 9): ...".
std::string LevelFailure::Describe() const {
  return std::string(daily ? "daily " : "mode ") + std::to_string(chapter) + " level " +
         std::to_string(level) + " (seed " + std::to_string(seed) + "): " + what;
}

namespace {
// A frame of the run's fps past the guard is the closest the tally can see the moment end.
constexpr double kWaitSlack = 0.25;
}  // namespace

// The strict comparison keeps the first line met on a tie, so counts of 2, 5 and 5 give the second
// entry. With no lines the result is empty text and 0.
std::pair<std::string, int> AutoplayReport::MostRepeatedLine() const {
  std::pair<std::string, int> most{"", 0};
  for (const auto& [text, count] : lineCounts) {
    if (count > most.second) most = {text, count};
  }
  return most;
}

// One doubled or unearned reward is enough to fail, whereas cancels and unpaid videos are just
// reported. The longest wait may equal the guard plus the slack but not pass it.
bool AutoplayReport::AdsOk() const {
  return ads.doubleRewards == 0 && ads.rewardsWithoutAd == 0 &&
         ads.longestWait <= VantorSDK::InterstitalController::kGuardSeconds + kWaitSlack;
}

// Stars and login hints must match exactly, so a surplus fails like a shortfall. Comparing wins
// with the plan also catches levels that were not won yet left no failure entry. Warnings,
// redeals, restarts and reopenings do not count against the run.
bool AutoplayReport::Ok() const {
  return !crashed && !stopped && failures.empty() && levelsWon == levelsPlanned && errors == 0 &&
         stars == ExpectedStars() && loginHints == loginHintsDue && (!withAds || AdsOk());
}

std::string AutoplayReport::Table() const {
  std::string out;
  auto row = [&out](const char* name, const std::string& value) {
    char label[40];
    std::snprintf(label, sizeof label, "  %-22s ", name);
    out += label + value + "\n";
  };
  auto num = [](auto v) { return std::to_string(v); };
  char secs[64];
  out += boardState ? "autoplay report (the board state alone)\n" : "autoplay report\n";
  row("levels won", num(levelsWon) + " / " + num(levelsPlanned) + " (normal " + num(normalWon) + ", daily " +
                        num(dailyWon) + ")");
  if (!boardState) row("first wins", num(firstWins));
  row("redeals", num(redeals));
  row("restarts", num(restarts));
  row("mixed levels", num(mixedLevels) + " (undos " + num(undos) + ", hints " + num(hints) + ", shuffles " +
                          num(shuffles) + ", hints given " + num(hintsGiven) + ")");
  if (boardState) {
    for (const std::string& e : firstErrors) out += "  error: " + e + "\n";
    for (const LevelFailure& f : failures) out += "  not won: " + f.Describe() + "\n";
    if (stopped) out += "  stopped early: too many levels went wrong\n";
    std::snprintf(secs, sizeof secs, "%.2f s", seconds);
    row("time", secs);
    out += Ok() ? "result: OK\n" : "result: FAILED\n";
    return out;
  }
  row("gifts pressed", "level " + num(levelGifts) + ", daily award " + num(dailyAwards) + ", login " +
                           num(loginGifts) + " (hints " + num(loginHints) + " of " + num(loginHintsDue) +
                           "), rate prompts " + num(ratePrompts));
  row("stars", num(stars) + " (expected " + num(ExpectedStars()) + ", before " + num(starsBefore) + ")");
  row("levels unlocked first", num(levelsUnlocked));
  row("app reopened", num(appRestarts));
  row("error lines", num(errors));
  row("warning lines", num(warnings));
  if (const auto [text, count] = MostRepeatedLine(); count > 0)
    row("most repeated line", num(count) + " x " + text);
  if (withAds) {
    std::string shown;
    for (const auto& [format, providers] : ads.shown) {
      shown += (shown.empty() ? "" : "; ") + format + " " + num(ads.Shown(format)) + " (";
      bool first = true;
      for (const auto& [provider, count] : providers) {
        shown += (first ? "" : ", ") + provider + " " + num(count);
        first = false;
      }
      shown += ")";
    }
    row("ads shown", shown.empty() ? "none" : shown);
    row("rewards", num(ads.rewards) + " (twice " + num(ads.doubleRewards) + ", without a video " +
                       num(ads.rewardsWithoutAd) + "); videos asked " + num(ads.videosAsked) + ", unpaid " +
                       num(ads.videosUnpaid));
    row("cancels", num(ads.cancels));
    std::snprintf(secs, sizeof secs, "%d of %d starts (longest %.2f s real)", ads.settled, appRestarts + 1,
                  ads.settleSeconds);
    row("ads answered", secs);
    std::snprintf(secs, sizeof secs, "%d, longest wait %.2f s, longest ad %.2f s", ads.moments,
                  ads.longestWait, ads.longestAd);
    row("win moments", secs);
  }
  row("crashed", crashed ? "yes" : "no");
  std::snprintf(secs, sizeof secs, "%.2f s (simulated %.0f s)", seconds, simulatedSeconds);
  row("time", secs);
  row("frames", num(frames));
  row("store size", num(storeBytes) + " bytes (PlayerPrefs.sqlite3)");
  row("data dir", dataDir.string() + (dataKept ? " (kept)" : " (removed)"));
  for (const std::string& e : firstErrors) out += "  error: " + e + "\n";
  for (const std::string& w : firstWarnings) out += "  warning: " + w + "\n";
  for (const LevelFailure& f : failures) out += "  not won: " + f.Describe() + "\n";
  if (stopped) out += "  stopped early: too many levels went wrong\n";
  out += Ok() ? "result: OK\n" : "result: FAILED\n";
  return out;
}

nlohmann::ordered_json AutoplayReport::Json() const {
  nlohmann::ordered_json j;
  j["ok"] = Ok();
  j["boardState"] = boardState;
  j["levelsPlanned"] = levelsPlanned;
  j["levelsWon"] = levelsWon;
  j["normalWon"] = normalWon;
  j["dailyWon"] = dailyWon;
  j["firstWins"] = firstWins;
  j["redeals"] = redeals;
  j["restarts"] = restarts;
  j["mixedLevels"] = mixedLevels;
  j["undos"] = undos;
  j["hints"] = hints;
  j["hintsGiven"] = hintsGiven;
  j["shuffles"] = shuffles;
  j["levelGifts"] = levelGifts;
  j["dailyAwards"] = dailyAwards;
  j["loginGifts"] = loginGifts;
  j["loginHints"] = loginHints;
  j["loginHintsDue"] = loginHintsDue;
  j["ratePrompts"] = ratePrompts;
  j["levelsUnlocked"] = levelsUnlocked;
  j["appRestarts"] = appRestarts;
  j["starsBefore"] = starsBefore;
  j["stars"] = stars;
  j["expectedStars"] = ExpectedStars();
  j["errors"] = errors;
  j["warnings"] = warnings;
  j["firstErrors"] = firstErrors;
  const auto [repeatedText, repeated] = MostRepeatedLine();
  j["mostRepeatedLine"] = repeatedText;
  j["mostRepeatedCount"] = repeated;
  j["distinctLines"] = lineCounts.size();
  if (withAds) {
    nlohmann::ordered_json a;
    a["ok"] = AdsOk();
    a["shown"] = ads.shown;
    a["interstitials"] = ads.Shown("interstitial");
    a["videos"] = ads.Shown("rewarded");
    a["rewards"] = ads.rewards;
    a["doubleRewards"] = ads.doubleRewards;
    a["rewardsWithoutAd"] = ads.rewardsWithoutAd;
    a["videosAsked"] = ads.videosAsked;
    a["videosUnpaid"] = ads.videosUnpaid;
    a["cancels"] = ads.cancels;
    a["settled"] = ads.settled;
    a["settleSeconds"] = ads.settleSeconds;
    a["moments"] = ads.moments;
    a["longestWait"] = ads.longestWait;
    a["longestAd"] = ads.longestAd;
    j["ads"] = std::move(a);
  }
  nlohmann::ordered_json failed = nlohmann::ordered_json::array();
  for (const LevelFailure& f : failures) {
    failed.push_back({{"kind", f.daily ? "daily" : "normal"},
                      {"chapter", f.chapter},
                      {"level", f.level},
                      {"seed", f.seed},
                      {"what", f.what}});
  }
  j["failures"] = std::move(failed);
  j["crashed"] = crashed;
  j["stopped"] = stopped;
  j["seconds"] = seconds;
  j["simulatedSeconds"] = simulatedSeconds;
  j["frames"] = frames;
  j["storeBytes"] = storeBytes;
  j["dataDir"] = dataDir.string();
  j["dataKept"] = dataKept;
  return j;
}

}  // namespace tools::autoplay
