#include "tools/autoplay/BoardPlayer.h"

#include <chrono>
#include <unordered_map>
#include <unordered_set>

#include "game/board/ThemeFaces.h"
#include "game/rules/LevelLayout.h"
#include "tools/autoplay/AutoPlayer.h"
#include "tools/levels/LevelPacks.h"

namespace tools::autoplay {
namespace {
// A board that keeps restarting is a layout fault; the game would rebuild it without end.
constexpr int kMaxRestarts = 3;
// A run that goes wrong this often stops, as the full autoplayer does.
constexpr int kMaxFailures = 20;
}  // namespace

BoardPlayer::BoardPlayer(AutoplayOptions options) : options_(std::move(options)) {}

void BoardPlayer::Say(const std::string& line) {
  if (!options_.quiet && progress) progress(line);
}

bool BoardPlayer::ReadPacks() {
  for (const levels::PackInfo& pack : levels::AllPacks()) {
    const auto text = levels::ReadTextFile(levels::DefaultLevelDir() / pack.RelativeFile());
    if (!text) {
      report_.firstErrors.push_back("the level pack " + pack.RelativeFile().string() + " cannot be read");
      ++report_.errors;
      return false;
    }
    auto& packs = pack.kind == levels::PackKind::Normal ? normal_ : daily_;
    if (static_cast<int>(packs.size()) < pack.chapter) packs.resize(static_cast<size_t>(pack.chapter));
    packs[static_cast<size_t>(pack.chapter - 1)] = game::LevelLine::SplitFile(*text);
  }
  return true;
}

AutoplayReport BoardPlayer::Run() {
  if (ran_) return report_;
  ran_ = true;
  report_.boardState = true;
  const auto start = std::chrono::steady_clock::now();
  const size_t faces = ThemeFaces::Faces(1).size();
  // Without face images a board still plays on its numbers; the dealer's faces stay below 64.
  faceCount_ = faces > 0 ? static_cast<int>(faces) : 64;
  std::vector<Level> levels;
  if (options_.normal) {
    for (int m = options_.modes.first; m <= options_.modes.last; ++m) {
      for (int l = options_.levels.first; l <= options_.levels.last; ++l) levels.push_back({false, m, l});
    }
  }
  if (options_.daily) {
    for (int c = options_.dailyChapters.first; c <= options_.dailyChapters.last; ++c) {
      for (int l = options_.dailyLevels.first; l <= options_.dailyLevels.last; ++l)
        levels.push_back({true, c, l});
    }
  }
  report_.levelsPlanned = static_cast<int>(levels.size());
  if (ReadPacks()) {
    int chapterSaid = 0;
    bool dailySaid = false;
    for (Level& ref : levels) {
      if (ref.chapter != chapterSaid || ref.daily != dailySaid) {
        Say(std::string(ref.daily ? "daily chapter " : "mode ") + std::to_string(ref.chapter));
        chapterSaid = ref.chapter;
        dailySaid = ref.daily;
      }
      ref.seed = AutoPlayer::LevelSeed(options_.seed, ref.daily, ref.chapter, ref.level);
      std::string why;
      if (PlayLevel(ref, why)) {
        ++report_.levelsWon;
        ++(ref.daily ? report_.dailyWon : report_.normalWon);
        continue;
      }
      report_.failures.push_back({ref.daily, ref.chapter, ref.level, ref.seed, why});
      Say("not won: " + report_.failures.back().Describe());
      if (static_cast<int>(report_.failures.size()) >= kMaxFailures) {
        report_.stopped = true;
        break;
      }
    }
  }
  report_.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return report_;
}

bool BoardPlayer::DealBoard(std::string& why) {
  const game::LevelLayout layout = game::LevelLayout::FromRows(rows_);
  for (int restarts = 0;; ++restarts) {
    board_.Lay(layout);
    const game::DealResult deal = board_.DealNew(faceCount_, dealer_, random_);
    report_.redeals += deal.redeals;
    if (!deal.restarted) return true;
    ++report_.restarts;
    if (restarts == kMaxRestarts) {
      why = "the board restarted " + std::to_string(restarts + 1) + " times";
      return false;
    }
  }
}

bool BoardPlayer::PlayLevel(const Level& ref, std::string& why) {
  const auto& packs = ref.daily ? daily_ : normal_;
  const std::vector<std::string>* lines = ref.chapter >= 1 && ref.chapter <= static_cast<int>(packs.size())
                                              ? &packs[static_cast<size_t>(ref.chapter - 1)]
                                              : nullptr;
  if (!lines || ref.level < 1 || ref.level > static_cast<int>(lines->size())) {
    why = "its pack has no such level";
    return false;
  }
  game::LevelLineParse parsed = game::LevelLine::Parse((*lines)[static_cast<size_t>(ref.level - 1)]);
  if (!parsed.ok()) {
    why = "its line cannot be read: " + parsed.error->Describe();
    return false;
  }
  if (const auto fault = game::LevelLayout::Unplayable(parsed.rows)) {
    why = "its line is not a board to play: " + *fault;
    return false;
  }
  rows_ = std::move(parsed.rows);
  random_.Seed(ref.seed);
  if (!DealBoard(why)) return false;

  const int overall = AutoPlayer::OverallNumber(ref.daily, ref.chapter, ref.level);
  const bool mixed = options_.mix && options_.mixEvery > 0 && overall % options_.mixEvery == 0;
  if (mixed) ++report_.mixedLevels;
  bool undone = false, hinted = false, shuffled = false;
  int matched = 0;
  while (!board_.Cleared()) {
    const size_t left = board_.OnBoard().size();
    if (mixed && !undone && matched >= 2 && left >= 4) {
      if (!MixUndo(why)) return false;
      undone = true;
      continue;
    }
    if (mixed && !hinted && matched >= 4 && left >= 4) {
      if (!MixHint(why)) return false;
      hinted = true;
      ++matched;
      continue;
    }
    if (mixed && !shuffled && matched >= 6 && left >= 8) {
      if (!MixShuffle(why) || !RecordRoundTrips(ref, why)) return false;
      shuffled = true;
      continue;
    }
    Pair p;
    if (!NextFreePair(p)) {
      why = "no free pair in the plan with " + std::to_string(left) + " tiles left";
      return false;
    }
    if (!TapPair(p.first, p.second, why)) return false;
    ++matched;
  }
  return !mixed || RecordRoundTrips(ref, why);
}

std::vector<BoardPlayer::Pair> BoardPlayer::Plan() const {
  std::vector<Pair> plan;
  std::unordered_map<int, int> waiting;  // a tile whose dealt partner has gone, by face
  for (const auto& [a, b] : board_.DealtPairs()) {
    const bool ina = board_.IsOnBoard(a), inb = board_.IsOnBoard(b);
    if (ina && inb) {
      plan.emplace_back(a, b);
    } else if (ina || inb) {
      const int t = ina ? a : b;
      auto it = waiting.find(board_.Face(t));
      if (it == waiting.end()) {
        waiting.emplace(board_.Face(t), t);
      } else {
        // Removing tiles only ever frees others, so both stay free from the later pair's turn on.
        plan.emplace_back(it->second, t);
        waiting.erase(it);
      }
    }
  }
  return plan;
}

bool BoardPlayer::NextFreePair(Pair& out) const {
  for (const Pair& p : Plan()) {
    if (board_.IsFree(p.first) && board_.IsFree(p.second)) {
      out = p;
      return true;
    }
  }
  return false;
}

bool BoardPlayer::TapPair(int a, int b, std::string& why) {
  using Tap = game::BoardState::Tap;
  if (board_.TapTile(a) != Tap::Selected || board_.TapTile(b) != Tap::Taken) {
    why = "tapping a free pair of faces " + std::to_string(board_.Face(a)) + " and " +
          std::to_string(board_.Face(b)) + " did not take it (" + std::to_string(board_.OnBoard().size()) +
          " tiles left)";
    return false;
  }
  return true;
}

bool BoardPlayer::MixUndo(std::string& why) {
  Pair p;
  if (!NextFreePair(p)) {
    why = "no free pair before the undo";
    return false;
  }
  const size_t before = board_.OnBoard().size();
  // A selection taken back first, then the last two matches.
  board_.TapTile(p.first);
  if (board_.Undo().size() != 1 || board_.Selected() >= 0) {
    why = "undo did not take the selection back";
    return false;
  }
  if (board_.Undo().size() != 2 || board_.Undo().size() != 2 || board_.OnBoard().size() != before + 4) {
    why = "two undos did not put two pairs back (" + std::to_string(board_.OnBoard().size()) + " tiles, " +
          std::to_string(before) + " before)";
    return false;
  }
  report_.undos += 3;
  return true;
}

bool BoardPlayer::MixHint(std::string& why) {
  board_.ClearHint();
  if (!board_.Hint(random_) || board_.Hinted().size() != 2) {
    why = "the hint showed " + std::to_string(board_.Hinted().size()) + " tiles";
    return false;
  }
  const std::vector<int> hinted = board_.Hinted();
  if (!TapPair(hinted[0], hinted[1], why)) return false;
  ++report_.hints;
  return true;
}

bool BoardPlayer::MixShuffle(std::string& why) {
  const game::DealResult deal = board_.Shuffle(faceCount_, dealer_, random_);
  report_.redeals += deal.redeals;
  if (deal.restarted) {
    // The game rebuilds the level from its layout once the shuffle ran out of redeals.
    ++report_.restarts;
    if (!DealBoard(why)) return false;
  }
  ++report_.shuffles;
  return true;
}

bool BoardPlayer::RecordRoundTrips(const Level& ref, std::string& why) const {
  const game::BoardSave record = board_.Record(ref.daily ? 1 : 0, "", ref.level);
  std::string error;
  const std::optional<game::BoardState> back =
      game::BoardState::FromRecord(record, rows_, faceCount_, &error);
  if (!back) {
    why = "its save record was refused: " + error;
    return false;
  }
  if (back->Faces() != board_.Faces() || back->OnBoard() != board_.OnBoard() ||
      back->Taken() != board_.Taken() || back->ShuffleUsed() != board_.ShuffleUsed()) {
    why = "its save record did not give the board back";
    return false;
  }
  return true;
}

}  // namespace tools::autoplay
