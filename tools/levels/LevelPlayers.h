// Seeded players of a dealt board, for the difficulty figure of `mahjong-tool levels check`: a random
// player (each move a uniformly drawn pair of free tiles with one face; no hint, undo or shuffle) and a
// careful one, and the share of their games that clear the board. The games are played on the game's
// board state (game::BoardState: its freedom rule, takes and shuffle); deterministic for given seeds.
// One per user; not thread-safe.
#pragma once

#include <cstdint>
#include <vector>

#include "game/rules/BoardState.h"
#include "game/rules/Dealer.h"
#include "game/rules/LevelLayout.h"
#include "game/rules/TileFreedom.h"
#include "tools/levels/LevelRandom.h"
#include "tools/levels/LookAhead.h"

namespace tools::levels {

enum class PlayerKind {
  // Any pair of free tiles with one face, drawn uniformly.
  Random,
  // A player who thinks ahead: before each choice it looks through up to kLookAheadPositions
  // positions (LookAhead) for a line of matches that clears the board and plays it. When none turns up
  // in time, or the board is too large to search, it draws among the moves that leave no ring of faces
  // waiting on each other: a face with two tiles left waits on another such face when a tile of the
  // other lies above one of its tiles (directly or through tiles still on the board); the smallest ring
  // is a face's last two tiles one above the other. A ring can never be cleared.
  Careful,
};

// What the players did on one layout over several deals.
struct PlayReport {
  int games = 0;          // games of each player
  int randomCleared = 0;  // random games that emptied the board without help
  int carefulCleared = 0;
  int randomStuck = 0;  // random games that ran out of moves (games - randomCleared)
  int rescued = 0;      // of those, games a shuffle of the tiles left (then playing on at random) cleared

  double RandomShare() const { return games ? static_cast<double>(randomCleared) / games : 0.0; }
  double CarefulShare() const { return games ? static_cast<double>(carefulCleared) / games : 0.0; }
  double RescueShare() const { return randomStuck ? static_cast<double>(rescued) / randomStuck : 0.0; }
};

class LevelPlayers {
 public:
  // The faces a deal shows with the game's themes (every theme has this many).
  static constexpr int kThemeFaces = 42;
  // How far the careful player looks: positions per choice, and over a whole game.
  static constexpr int kLookAheadPositions = 400;
  static constexpr int kLookAheadPerGame = 4000;

  // `deals` deals of the layout with the game's dealer (deal k seeded with dealSeed + k), and on each
  // `playersPerDeal` games of both players, seeded from playSeed.
  PlayReport Measure(const game::LevelLayout& layout, int deals, int playersPerDeal, std::uint64_t dealSeed,
                     std::uint64_t playSeed);

  // One game on `faces` (one per place; -1: no tile there). Returns true when the board was emptied.
  // With `shuffle`, a random player that runs out of moves shuffles once as the game does (the dealer
  // deals the faces left anew) and plays on; `shuffled` tells whether it did.
  bool Play(const std::vector<game::TilePlace>& places, const std::vector<int>& faces, PlayerKind kind,
            LevelRandom& random, bool shuffle = false, bool* shuffled = nullptr);

 private:
  // Readies the careful player's tables for `places` (kept while the board stays the same).
  void PrepareBoard(const std::vector<game::TilePlace>& places);
  // Fills above_: per tile on the board, the tiles on the board that lie above it.
  void ComputeAbove();
  // Whether removing a and b leaves the face they share, down to two tiles, in a ring.
  bool MakesRing(int a, int b);

  const std::vector<game::TilePlace>* places_ = nullptr;
  game::BoardState board_;                  // the game being played: its tiles, faces and freedom
  std::vector<std::vector<int>> coverers_;  // per place: the places lying directly on it
  std::vector<std::vector<std::uint64_t>> above_;
  std::size_t words_ = 0;
  game::Dealer dealer_;
  std::vector<game::TilePlace> prepared_;  // the board coverers_ and lookAhead_ were made for
  bool preparedAny_ = false;
  LookAhead lookAhead_;
  LookAhead::Line plan_;  // the careful player's line, followed from planNext_
  std::size_t planNext_ = 0;
};

}  // namespace tools::levels
