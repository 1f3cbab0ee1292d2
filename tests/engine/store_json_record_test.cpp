// JSON text of saved records: member order, compact text, lenient reading of unknown and missing
// members, and errors (not crashes) for wrong types and broken text.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "engine/store/JsonRecord.h"

namespace {

using engine::FromJsonText;
using engine::ToJsonText;

// Saved as its number, so Finished appears as 2 in the text. Changing these values would change
// the meaning of records already saved.
enum class LevelState { Locked = 0, Open = 1, Finished = 2 };

struct LevelSave {
  int levelId = 0;
  LevelState state = LevelState::Locked;
  bool perfect = false;
  // This list decides which members are written and read, and in what order. A member left out of
  // it would be neither saved nor restored.
  JSON_RECORD(LevelSave, levelId, state, perfect)
  bool operator==(const LevelSave&) const = default;
};

// Holds one member of each kind the reader and writer must handle: integers of several widths,
// text, flags, floating point, lists, lists of lists, an optional, an owned record and a nested
// record.
struct ModeSave {
  int modeId = 7;  // creation values differ from zero so "kept" is visible
  std::string title = "Turtle";
  bool unlocked = true;
  double ratio = 0.25;
  float speed = 1.5f;
  std::int64_t bigCount = 0;
  // Holds 0 to 255, which gives the range checks a narrow type to test.
  std::uint8_t smallCount = 9;
  std::vector<LevelSave> levels;
  std::vector<std::vector<int>> grid;
  std::optional<int> bonus;
  // Makes the record movable but not copyable, and rules out a plain memberwise comparison, which
  // would compare addresses.
  std::unique_ptr<LevelSave> best;
  LevelSave last;
  JSON_RECORD(ModeSave, modeId, title, unlocked, ratio, speed, bigCount, smallCount, levels, grid, bonus,
              best, last)
};

// Compares best by presence first and then by content, so two separate but equal records count as
// the same.
bool SameMode(const ModeSave& a, const ModeSave& b) {
  return a.modeId == b.modeId && a.title == b.title && a.unlocked == b.unlocked && a.ratio == b.ratio &&
         a.speed == b.speed && a.bigCount == b.bigCount && a.smallCount == b.smallCount &&
         a.levels == b.levels && a.grid == b.grid && a.bonus == b.bonus && (!a.best == !b.best) &&
         (!a.best || *a.best == *b.best) && a.last == b.last;
}

// Members listed in an order that is not alphabetical, to show the text follows the declaration.
struct Ordered {
  int zeta = 1;
  int alpha = 2;
  int mu = 3;
  JSON_RECORD(Ordered, zeta, alpha, mu)
};

// Lists its members against their declaration order on purpose, as the failing input for the order
// check.
struct Misordered {
  int first = 1;
  int second = 2;
  JSON_RECORD(Misordered, second, first)
};

// Each member gets a value different from its creation value, so one that is not written or read
// back shows up in the comparison.
ModeSave FilledMode() {
  ModeSave mode;
  mode.modeId = 3;
  mode.title = "Dragon \"gate\"";
  mode.unlocked = false;
  mode.ratio = 2.0;
  mode.speed = 0.1f;
  // This is 2^53 + 1; a detour through a double would turn it into 9007199254740992.
  mode.bigCount = 9007199254740993;  // beyond a double's exact integers
  // The largest value the type holds; 256 is refused in the error cases.
  mode.smallCount = 255;
  mode.levels = {{1, LevelState::Finished, true}, {2, LevelState::Open, false}};
  mode.grid = {{1, 2}, {}, {3}};
  mode.bonus = 4;
  mode.best = std::make_unique<LevelSave>(LevelSave{5, LevelState::Finished, false});
  mode.last = {6, LevelState::Open, true};
  return mode;
}

TEST(JsonRecordTest, WritesMembersInDeclarationOrderWithoutWhitespace) {
  EXPECT_EQ(ToJsonText(Ordered{}), R"({"zeta":1,"alpha":2,"mu":3})");
  // The ratio stays "2.0" rather than "2", the enum values appear as numbers, and the empty inner
  // list keeps its place as [].
  EXPECT_EQ(ToJsonText(FilledMode()),
            R"({"modeId":3,"title":"Dragon \"gate\"","unlocked":false,"ratio":2.0,"speed":0.1,)"
            R"("bigCount":9007199254740993,"smallCount":255,)"
            R"("levels":[{"levelId":1,"state":2,"perfect":true},{"levelId":2,"state":1,"perfect":false}],)"
            R"("grid":[[1,2],[],[3]],"bonus":4,"best":{"levelId":5,"state":2,"perfect":false},)"
            R"("last":{"levelId":6,"state":1,"perfect":true}})");
}

TEST(JsonRecordTest, AbsentOptionalsAndReferencesAreNull) {
  ModeSave mode;
  std::string text = ToJsonText(mode);
  // Empty optionals and owned records are written as null and empty lists as [], so each member is
  // present in the text even without a value.
  EXPECT_NE(text.find(R"("bonus":null,"best":null)"), std::string::npos) << text;
  EXPECT_NE(text.find(R"("levels":[],"grid":[])"), std::string::npos) << text;
}

TEST(JsonRecordTest, DeclarationOrderCheckCatchesAMisorderedList) {
  EXPECT_TRUE(engine::JsonMembersInDeclarationOrder(Ordered{}));
  EXPECT_TRUE(engine::JsonMembersInDeclarationOrder(ModeSave{}));
  EXPECT_FALSE(engine::JsonMembersInDeclarationOrder(Misordered{}));
}

TEST(JsonRecordTest, FloatsAreWrittenInTheirShortestForm) {
  struct Case {
    double value;
    const char* text;
  };
  // Whole numbers keep ".0" and negative zero keeps its sign. JSON has no form for NaN or
  // infinity, so both become null.
  for (const Case& c : {Case{1.0, "[1.0]"}, Case{1.5, "[1.5]"}, Case{-0.0, "[-0.0]"}, Case{0.1, "[0.1]"},
                        Case{1e21, "[1e+21]"}, Case{NAN, "[null]"}, Case{INFINITY, "[null]"}}) {
    // The value is put in a list of one, which is where the brackets in the expected texts come
    // from.
    EXPECT_EQ(ToJsonText(std::vector<double>{c.value}), c.text);
  }
  // The shortest form is worked out for the float itself. Widened to a double first, 0.1f would
  // come out as 0.10000000149011612.
  EXPECT_EQ(ToJsonText(std::vector<float>{0.1f, 3.0f, 1e-7f}), "[0.1,3.0,1e-07]");
}

TEST(JsonRecordTest, RoundTripsNestedRecordsAndListsOfLists) {
  ModeSave written = FilledMode();
  ModeSave read;
  std::string error;
  ASSERT_TRUE(FromJsonText(ToJsonText(written), read, &error)) << error;
  EXPECT_TRUE(SameMode(read, written)) << ToJsonText(read);

  // Top-level lists, as stored for the mode list and the per-mode achievements.
  std::vector<std::vector<LevelSave>> table = {{{1, LevelState::Open, false}}, {}, {{2}, {3}}};
  // The two records given only an id take the other members from their defaults, and the empty
  // middle list must survive as well.
  std::vector<std::vector<LevelSave>> tableRead;
  ASSERT_TRUE(FromJsonText(ToJsonText(table), tableRead, &error)) << error;
  EXPECT_EQ(tableRead, table);
}

TEST(JsonRecordTest, UnknownMembersAreIgnoredAndMissingOnesKeepTheirCreationValue) {
  ModeSave read;
  std::string error;
  // The unknown member holds nested lists and objects, so the reader has to skip a whole subtree.
  // The unknown "z" checks the same inside a list element.
  ASSERT_TRUE(FromJsonText(R"({"extra":{"deep":[1,{"x":null}]},"modeId":12,"levels":[{"levelId":4,"z":1}]})",
                           read, &error))
      << error;
  ModeSave expected;
  expected.modeId = 12;
  expected.levels = {LevelSave{4, LevelState::Locked, false}};
  EXPECT_TRUE(SameMode(read, expected)) << ToJsonText(read);

  ModeSave empty;
  // An empty object is valid input and leaves the record as it was created.
  ASSERT_TRUE(FromJsonText("{}", empty, &error));
  EXPECT_TRUE(SameMode(empty, ModeSave{}));
}

TEST(JsonRecordTest, LenientForms) {
  // Starts from filled values, so a null that was merely skipped would leave the old value behind
  // and fail the checks.
  ModeSave read = FilledMode();
  std::string error;
  ASSERT_TRUE(
      FromJsonText(R"({"modeId":4.0,"title":null,"levels":null,"bonus":null,"best":null,"ratio":null,)"
                   R"("last":null,"smallCount":0})",
                   read, &error))
      << error;
  // A number with a fraction of zero is accepted for an integer member; 2.5 is refused in the
  // error cases.
  EXPECT_EQ(read.modeId, 4);
  // A null is not the same as a missing member: the title becomes empty instead of keeping its old
  // text.
  EXPECT_EQ(read.title, "");
  EXPECT_TRUE(read.levels.empty());
  EXPECT_FALSE(read.bonus);
  EXPECT_FALSE(read.best);
  // The counterpart of the writer, which puts null for NaN, so a NaN survives a round trip.
  EXPECT_TRUE(std::isnan(read.ratio));
  // A null for a nested record resets it to its creation values.
  EXPECT_EQ(read.last, LevelSave{});
  EXPECT_EQ(read.smallCount, 0);
}

TEST(JsonRecordTest, WrongTypesAndBrokenTextAreErrors) {
  struct Case {
    const char* text;
    const char* error;
  };
  // The expected texts name the path to the wrong value, such as levels[1].state for the second
  // list element. The range cases lie just or far beyond the type: 256 for a byte, 1e10 for an int
  // with a maximum of 2147483647, and 1e39 for a float that ends near 3.4e38.
  const Case cases[] = {
      {R"({"modeId":"1"})", "member 'modeId': expected an integer, got string"},
      {R"({"modeId":2.5})", "member 'modeId': expected an integer, got number"},
      {R"({"modeId":1e10})", "member 'modeId': 10000000000.0 is out of range"},
      {R"({"modeId":true})", "member 'modeId': expected an integer, got boolean"},
      {R"({"smallCount":256})", "member 'smallCount': 256 is out of range"},
      {R"({"smallCount":-1})", "member 'smallCount': -1 is out of range"},
      {R"({"bigCount":18446744073709551615})", "member 'bigCount': 18446744073709551615 is out of range"},
      {R"({"speed":1e39})", "member 'speed': 1e+39 is out of range"},
      {R"({"unlocked":1})", "member 'unlocked': expected a boolean, got number"},
      {R"({"title":5})", "member 'title': expected a string, got number"},
      {R"({"ratio":"0.5"})", "member 'ratio': expected a number, got string"},
      {R"({"levels":{}})", "member 'levels': expected an array, got object"},
      {R"({"levels":[{"levelId":1},{"state":"Open"}]})",
       "member 'levels[1].state': expected an integer, got string"},
      {R"({"grid":[[1,2],[3,"x"]]})", "member 'grid[1][1]': expected an integer, got string"},
      {R"({"best":[]})", "member 'best': expected an object, got array"},
      {R"({"last":7})", "member 'last': expected an object, got number"},
      {"[1,2]", "top level: expected an object, got array"},
      {"true", "top level: expected an object, got boolean"},
      {"", "not valid JSON"},
      {"{", "not valid JSON"},
      {R"({"modeId":})", "not valid JSON"},
      {R"({"modeId":1} trailing)", "not valid JSON"},
      {"\xFF\xFE{}", "not valid JSON"},
      {R"({"title":"\ud800"})", "not valid JSON"},
  };
  for (const Case& c : cases) {
    // Adds the input text to a failure message, since the checks are shared by the whole table.
    SCOPED_TRACE(c.text);
    ModeSave read;
    std::string error;
    EXPECT_FALSE(FromJsonText(c.text, read, &error));
    // Looks for the expected text as a part, so the message may hold more around it.
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
    EXPECT_FALSE(FromJsonText(c.text, read, nullptr)) << "works without an error text too";
  }
}

TEST(JsonRecordTest, AWrongMemberDoesNotStopTheOthersFromBeingRead) {
  ModeSave read;
  std::string error;
  // A false result does not mean the record is untouched: the members that could be read have been
  // filled in, as the next checks show.
  EXPECT_FALSE(
      FromJsonText(R"({"modeId":"x","title":"Cat","grid":[[1],["y"],[2]],"bonus":false})", read, &error));
  EXPECT_EQ(read.title, "Cat");
  EXPECT_EQ(read.modeId, 7) << "the wrong member keeps its value";
  // The unreadable "y" becomes 0 instead of being dropped, so elements after it would not shift to
  // another index.
  EXPECT_EQ(read.grid, (std::vector<std::vector<int>>{{1}, {0}, {2}})) << "a bad element keeps its place";
  // One error text collects the three failures instead of stopping at the first.
  EXPECT_NE(error.find("'modeId'"), std::string::npos);
  EXPECT_NE(error.find("'grid[1][0]'"), std::string::npos);
  EXPECT_NE(error.find("'bonus'"), std::string::npos) << error;
}

TEST(JsonRecordTest, TextThatIsNotUtf8IsWrittenAsValidJson) {
  ModeSave mode;
  // 0xC3 starts a two-byte UTF-8 character, but a space follows instead of the second byte.
  mode.title = "bad \xC3 byte";
  std::string text = ToJsonText(mode);
  ModeSave read;
  std::string error;
  ASSERT_TRUE(FromJsonText(text, read, &error)) << error;
  // The stray byte is replaced by U+FFFD, three bytes in UTF-8, and the space after it is kept.
  // The text reads back, but the original byte is lost.
  EXPECT_EQ(read.title, "bad \xEF\xBF\xBD byte");
}

}  // namespace
