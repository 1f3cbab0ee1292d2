// Plays the levels an autoplay run names on the board's rules alone (game::BoardState): no scene, no
// template, no screens, no store. Each level is read from its pack file, dealt with the seed the full
// autoplayer gives it (so both play the same deals), cleared by tapping its dealt pairs (the plan
// mended where a hint or a shuffle changed it), and every mixed level also takes back a selection and
// two pairs, uses a hint, shuffles and checks that its save record gives the board back. One run per
// object, on the calling thread.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "game/rules/BoardState.h"
#include "game/rules/Dealer.h"
#include "game/rules/LevelLine.h"
#include "tools/autoplay/AutoplayOptions.h"
#include "tools/autoplay/AutoplayReport.h"

namespace tools::autoplay {

class BoardPlayer {
 public:
  explicit BoardPlayer(AutoplayOptions options);

  // Plays every level the options name and reports; call once.
  AutoplayReport Run();

  // Where progress lines go (one per mode and daily chapter, and every level that went wrong); none
  // when empty or with the quiet option.
  std::function<void(const std::string&)> progress;

 private:
  using Pair = game::BoardState::Pair;
  struct Level {
    bool daily = false;
    int chapter = 0;
    int level = 0;
    std::uint64_t seed = 0;
  };

  // The levels of each pack, as lines; false (with the reason in the report) when a pack is missing.
  bool ReadPacks();
  bool PlayLevel(const Level& ref, std::string& why);
  // Lays and deals the level anew, following restarts as the game rebuilds a board that ran out of
  // redeals; false when it keeps restarting.
  bool DealBoard(std::string& why);
  // The dealt pairs still to take; a pair broken by an out-of-order match is mended from the tiles of
  // equal face left over, placed where the later of the two pairs stood.
  std::vector<Pair> Plan() const;
  bool NextFreePair(Pair& out) const;
  bool TapPair(int a, int b, std::string& why);
  bool MixUndo(std::string& why);
  bool MixHint(std::string& why);
  bool MixShuffle(std::string& why);
  // The board's save record read back gives the same board.
  bool RecordRoundTrips(const Level& ref, std::string& why) const;
  void Say(const std::string& line);

  AutoplayOptions options_;
  AutoplayReport report_;
  std::vector<std::vector<std::string>> normal_, daily_;  // lines per pack, in chapter order
  int faceCount_ = 0;
  game::LevelRows rows_;
  game::BoardState board_;
  game::Dealer dealer_;
  engine::Random random_;
  bool ran_ = false;
};

}  // namespace tools::autoplay
