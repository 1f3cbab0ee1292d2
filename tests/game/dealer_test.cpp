// The pure dealer on plain tile places: pairs as legal moves, the redeal budget and its log lines, the odd
// tile, suit lists, the shuffle's suit list and the face mapping. No game screen and no tile views.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <numeric>
#include <string>
#include <vector>

#include "engine/platform/Random.h"
#include "game/rules/Dealer.h"
#include "game/rules/LevelLayout.h"
#include "game/rules/TileFreedom.h"

namespace game {
namespace {

std::vector<TilePlace> Places(std::vector<TileAnchor> anchors) {
  const LevelLayout layout = LevelLayout::FromAnchors(std::move(anchors));
  std::vector<TilePlace> out;
  for (const TileAnchor& a : layout.Anchors()) out.push_back(TilePlace::Of(a));
  return out;
}

// Plays the pairs in deal order with the freedom rule: every pair must be free and of one suit when taken.
bool ClearsInDealOrder(const std::vector<TilePlace>& places, const DealResult& deal) {
  std::vector<int> rest(places.size());
  std::iota(rest.begin(), rest.end(), 0);
  for (int d : deal.dropped) std::erase(rest, d);
  std::vector<TileJudgement> judged(places.size());
  TileFreedom freedom;
  for (auto [a, b] : deal.pairs) {
    freedom.Evaluate(places, rest, judged);
    if (!judged[a].free || !judged[b].free || deal.suits[a] != deal.suits[b]) return false;
    std::erase(rest, a);
    std::erase(rest, b);
  }
  return rest.empty();
}

const std::vector<TileAnchor> kStackedPair = {{0, 0, 0}, {1, 0, 0}};
// Three lone stacks of two: some seeds take two tops and then the two tiles under them, leaving a top over
// its base as the only free tile.
const std::vector<TileAnchor> kThreeStacks = {{0, 0, 0}, {1, 0, 0},  {0, 0, 6},
                                              {1, 0, 6}, {0, 0, 12}, {1, 0, 12}};

TEST(Dealer, SmallBoardsDealAsTheRuleSays) {
  struct Case {
    const char* what;
    std::vector<TileAnchor> anchors;
    std::map<int, int> suitOfColumn;  // expected suit by anchor column (layer 0, row 0)
    std::size_t dropped;
  } cases[] = {
      {"two free tiles are pair 0", {{0, 0, 0}, {0, 0, 2}}, {{0, 0}, {2, 0}}, 0},
      {"four in a row deal outside in",
       {{0, 0, 0}, {0, 0, 2}, {0, 0, 4}, {0, 0, 6}},
       {{0, 0}, {6, 0}, {2, 1}, {4, 1}},
       0},
      {"an odd row loses one tile", {{0, 0, 0}, {0, 0, 2}, {0, 0, 4}}, {}, 1},
      {"a single tile leaves the board", {{0, 0, 4}}, {}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<TilePlace> places = Places(c.anchors);
    engine::Random random(7);
    Dealer dealer;
    const DealResult deal = dealer.DealMj(places, {}, Dealer::kRedealBudget, random);
    EXPECT_EQ(deal.redeals, 0);
    EXPECT_FALSE(deal.restarted);
    EXPECT_EQ(deal.redealTimes, Dealer::kRedealBudget);
    ASSERT_EQ(deal.dropped.size(), c.dropped);
    EXPECT_EQ(deal.pairs.size() * 2 + c.dropped, places.size());
    EXPECT_TRUE(ClearsInDealOrder(places, deal));
    for (int d : deal.dropped) EXPECT_EQ(deal.suits[d], -1);
    for (std::size_t i = 0; i < places.size(); ++i) {
      if (auto it = c.suitOfColumn.find(places[i].coordinate); it != c.suitOfColumn.end()) {
        EXPECT_EQ(deal.suits[i], it->second) << "column " << it->first;
      }
    }
  }
}

// The log lines are the dealer's only report to a reader of the game's log; their order follows the
// attempts, and each redeal is reported once the attempts after it have ended.
TEST(Dealer, DeadEndsRedealWithinTheBudgetThenAskForARestart) {
  const std::vector<TilePlace> stacked = Places(kStackedPair);
  struct Case {
    int budget;
    int redeals;
  } cases[] = {{Dealer::kRedealBudget, 9}, {3, 2}, {1, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.budget);
    engine::Random random(1);
    Dealer dealer;
    const DealResult deal = dealer.DealMj(stacked, {}, c.budget, random);
    EXPECT_TRUE(deal.restarted);
    EXPECT_EQ(deal.redeals, c.redeals);
    EXPECT_EQ(deal.redealTimes, 0);
    EXPECT_TRUE(deal.pairs.empty());
    EXPECT_EQ(deal.undealt, 2);
    std::vector<std::string> expected;
    for (int i = 0; i <= c.redeals; ++i) {
      expected.push_back("looptimes = 1");
      expected.push_back("Dead Way!!!");
    }
    expected.push_back("ReStartGame!");
    for (int i = 0; i < c.redeals; ++i) expected.push_back("ReDealMahjong!");
    EXPECT_EQ(deal.log, expected);
  }

  // A board that dead-ends for some seeds and not others: a redeal then finishes the deal.
  const std::vector<TilePlace> stacks = Places(kThreeStacks);
  int redealt = 0;
  for (std::uint64_t seed = 1; seed <= 40; ++seed) {
    engine::Random random(seed);
    Dealer dealer;
    const DealResult deal = dealer.DealMj(stacks, {}, Dealer::kRedealBudget, random);
    ASSERT_FALSE(deal.restarted) << seed;
    EXPECT_EQ(deal.redealTimes, Dealer::kRedealBudget - deal.redeals);
    EXPECT_TRUE(ClearsInDealOrder(stacks, deal)) << seed;
    if (deal.redeals == 0) continue;
    ++redealt;
    EXPECT_EQ(deal.log.front(), "looptimes = 3");
    EXPECT_EQ(deal.log[1], "Dead Way!!!");
    EXPECT_EQ(deal.log[deal.log.size() - deal.redeals - 1], "mjlist.Count == 0 ---> mjlist.Count = 0");
    EXPECT_EQ(std::count(deal.log.begin(), deal.log.end(), "ReDealMahjong!"), deal.redeals);
    EXPECT_EQ(deal.log.back(), "ReDealMahjong!");
  }
  EXPECT_GT(redealt, 0);
}

TEST(Dealer, ASuitListIsDealtPairByPairAndTheSeedDecides) {
  const std::vector<TilePlace> places =
      Places({{0, 0, 0}, {0, 0, 2}, {0, 0, 4}, {0, 0, 6}, {0, 4, 0}, {0, 4, 2}, {1, 0, 1}, {1, 0, 3}});
  const std::vector<int> suits = {30, 4, 4, 17};
  auto deal = [&](std::uint64_t seed, bool full) {
    engine::Random random(seed);
    Dealer dealer;
    dealer.fullEvaluation = full;
    return dealer.DealMj(places, suits, Dealer::kRedealBudget, random);
  };
  for (std::uint64_t seed : {1u, 2u, 3u, 99u}) {
    const DealResult d = deal(seed, false);
    ASSERT_FALSE(d.restarted);
    ASSERT_EQ(d.pairs.size(), suits.size());
    for (std::size_t k = 0; k < d.pairs.size(); ++k) {
      EXPECT_EQ(d.suits[d.pairs[k].first], suits[k]);
      EXPECT_EQ(d.suits[d.pairs[k].second], suits[k]);
    }
    EXPECT_TRUE(ClearsInDealOrder(places, d));
    // Judging every undealt tile after each pass gives the same deal as judging only those it can change.
    const DealResult full = deal(seed, true);
    EXPECT_EQ(full.pairs, d.pairs);
    EXPECT_EQ(full.freedom, d.freedom);
    EXPECT_EQ(deal(seed, false).pairs, d.pairs);
  }
  EXPECT_NE(deal(1, false).pairs, deal(2, false).pairs);
}

TEST(Dealer, TheShuffleDealsOneSuitPerPairLeftInBoardOrder) {
  struct Case {
    std::vector<int> faces;
    std::vector<int> suitlist;
  } cases[] = {
      {{}, {}},
      {{3, 5, 3, 5}, {3, 5}},
      {{1, 2, 2, 1}, {1, 2}},
      {{7, 7, 7, 7, 2, 2}, {7, 7, 2}},
      {{4, 9, 4}, {4}},        // an odd count: the tile left over gets no entry
      {{4, 9, 6, 4}, {4, 9}},  // a face without its twin still counts as one pair's entry
  };
  for (const Case& c : cases) EXPECT_EQ(Dealer::ShuffleSuits(c.faces), c.suitlist);
  EXPECT_EQ(Dealer::FindOnePair({5, 1, 5, 5}), (std::vector<int>{0, 2}));
  EXPECT_EQ(Dealer::FindOnePair({5, 1}), (std::vector<int>{0}));
  EXPECT_TRUE(Dealer::FindOnePair({}).empty());
}

TEST(Dealer, GetTowItemsDrawsThePartnerAsTheKthTileAwayInShortAndLongLists) {
  // The draws a deal is made of: the first uniformly, then k uniformly among the tiles away from its own
  // and side-neighbour places, the partner being the k-th of them in list order; the rest keep their
  // order. Rows of side neighbours with gaps, from a few tiles to more than a board holds.
  for (const int count : {9, 70, 255, 256, 257, 400}) {
    std::vector<TilePlace> tiles;
    for (int i = 0; i < count; ++i) tiles.push_back({0, 2 * i + 36 * (i / 5)});
    for (std::uint64_t seed = 1; seed <= 12; ++seed) {
      engine::Random random(seed), expected(seed);
      std::vector<int> list(tiles.size());
      std::iota(list.begin(), list.end(), 0);
      const int first = expected.Range(0, count);
      std::vector<int> away;
      for (int t = 0; t < count; ++t) {
        const int gap =
            tiles[static_cast<size_t>(t)].coordinate - tiles[static_cast<size_t>(first)].coordinate;
        if (t != first && gap != 0 && std::abs(gap) != 2 && std::abs(gap) != 34 && std::abs(gap) != 38)
          away.push_back(t);
      }
      ASSERT_FALSE(away.empty());
      const int second = away[static_cast<size_t>(expected.Range(0, static_cast<int>(away.size())))];
      EXPECT_EQ(Dealer::GetTowItems(list, tiles, random), (std::vector<int>{first, second})) << count;
      std::vector<int> rest(tiles.size());
      std::iota(rest.begin(), rest.end(), 0);
      std::erase(rest, first);
      std::erase(rest, second);
      EXPECT_EQ(list, rest) << count;
      EXPECT_EQ(random.Next(), expected.Next()) << count;  // no draw more or less
    }
  }
}

TEST(Dealer, GetTowItemsTakesTwoAndPrefersAPartnerAwayFromTheFirst) {
  // Tiles 0..2 side by side and tile 3 far away: whichever is drawn first, its partner is not a side
  // neighbour while a tile away from it is left.
  const std::vector<TilePlace> tiles = {{0, 0}, {0, 2}, {0, 4}, {0, 300}};
  for (std::uint64_t seed = 1; seed <= 30; ++seed) {
    engine::Random random(seed);
    std::vector<int> list = {0, 1, 2, 3};
    const std::vector<int> two = Dealer::GetTowItems(list, tiles, random);
    ASSERT_EQ(two.size(), 2u);
    EXPECT_EQ(list.size(), 2u);
    const int gap = std::abs(tiles[two[0]].coordinate - tiles[two[1]].coordinate);
    EXPECT_NE(gap, 2) << seed;
  }
  engine::Random random(1);
  std::vector<int> two = {5, 8};
  EXPECT_EQ(Dealer::GetTowItems(two, tiles, random), (std::vector<int>{5, 8}));
  EXPECT_TRUE(two.empty());
  std::vector<int> one = {1};
  EXPECT_TRUE(Dealer::GetTowItems(one, tiles, random).empty());
  EXPECT_EQ(one.size(), 1u);
}

TEST(Dealer, FacesWrapByOneLessThanTheFaceCount) {
  struct {
    int suitid, faces, face;
  } cases[] = {{0, 36, 0}, {35, 36, 35}, {36, 36, 1}, {70, 36, 0}, {41, 36, 6}, {5, 0, 5}, {5, 1, 5}};
  for (auto c : cases) EXPECT_EQ(Dealer::FaceOf(c.suitid, c.faces), c.face) << c.suitid << "/" << c.faces;
}

// Judging again after tiles leave answers what the rule says: a tile that named a leaver as a blocker is
// judged afresh among the tiles left, every other keeps its answer. Steps that take tiles off without a
// judgement in between, and two tiles sharing a place, are judged like the rest.
TEST(TileFreedomRemoval, TilesThatNamedALeaverAreJudgedAfreshAndTheOthersKeepTheirAnswer) {
  // Two rows of five on layer 0, three tiles over them on layer 1, one on top.
  const std::vector<TilePlace> pyramid = {{0, 0},  {0, 2},  {0, 4},  {0, 6}, {0, 8}, {0, 72}, {0, 74},
                                          {0, 76}, {0, 78}, {0, 80}, {1, 3}, {1, 5}, {1, 75}, {2, 4}};
  std::vector<TilePlace> shared = pyramid;
  shared.push_back({0, 2});  // a second tile where tile 1 lies
  struct Step {
    std::vector<int> leave;
    bool judged;  // false: the tiles leave without a judgement
  };
  struct Case {
    const char* what;
    std::vector<TilePlace> places;
    std::vector<Step> steps;
  } cases[] = {
      {"one tile per place", pyramid, {{{13}, true}, {{10, 12}, true}, {{0, 9}, true}, {{11, 1}, true}}},
      {"a step without a judgement", pyramid, {{{13}, true}, {{10}, false}, {{11, 3}, true}, {{2}, true}}},
      {"two tiles at one place", shared, {{{13}, true}, {{10, 1}, true}, {{14, 0}, true}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<int> list(c.places.size());
    std::iota(list.begin(), list.end(), 0);
    TileFreedom freedom;
    std::vector<TileJudgement> judged(c.places.size());
    freedom.Evaluate(c.places, list, judged);
    for (const Step& step : c.steps) {
      for (int t : step.leave) std::erase(list, t);
      if (!step.judged) continue;
      std::vector<TileJudgement> fresh(c.places.size());
      TileFreedom().Evaluate(c.places, list, fresh);
      std::vector<TileJudgement> expected = judged;
      for (int id : list) {
        const TileJudgement& j = judged[static_cast<size_t>(id)];
        const bool named = std::any_of(j.blockers.begin(), j.blockers.begin() + j.blockerCount, [&](int b) {
          return std::find(step.leave.begin(), step.leave.end(), b) != step.leave.end();
        });
        if (named) expected[static_cast<size_t>(id)] = fresh[static_cast<size_t>(id)];
      }
      freedom.EvaluateAfterRemoval(c.places, list, step.leave, judged);
      for (int id : list) EXPECT_EQ(judged[static_cast<size_t>(id)], expected[static_cast<size_t>(id)]) << id;
    }
  }
}

}  // namespace
}  // namespace game
