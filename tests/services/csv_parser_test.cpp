#include <gtest/gtest.h>

#include <sstream>

#include "services/ads/CsvParser.h"
#include "services/ads/RemoteConfigObject.h"
#include "tests/support/TestHost.h"

using testing_support::TestHost;
using VantorSDK::CsvParser;
using VantorSDK::RemoteConfigObject;

namespace {

struct SplitCase {
  const char* line;
  std::vector<std::string> fields;
};

TEST(CsvParser, SplitsFieldsAsTheScanDoes) {
  // The odd cases matter most. A trailing comma adds no empty last field, so "a,b," gives two.
  // Outer quotes are removed but doubled inner ones stay doubled, an empty quoted field keeps its
  // two quotes, an unclosed quote stays in the text, and a line break inside the text yields an
  // extra empty field.
  const SplitCase cases[] = {
      {"a,,b", {"a", "", "b"}},
      {"a,b,", {"a", "b"}},
      {" Value , x", {" Value ", " x"}},
      {R"(k,"admob=1;own=1",,1)", {"k", "admob=1;own=1", "", "1"}},
      {R"("a,b",c)", {"a,b", "c"}},
      {R"("say ""hi""",x)", {R"(say ""hi"")", "x"}},
      {R"("",x)", {R"("")", "x"}},
      {R"("a"")", {"a", "\""}},
      {",", {""}},
      {"", {}},
      {"a\nb", {"a", "", "b"}},
      {"\"open", {"\"open"}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CsvParser::EnumerateCsvLine(c.line), c.fields) << "line: " << c.line;
  }
}

TEST(CsvParser, HeaderTrimsRemovesSpacesSkipsHashColumnsAndKeepsTheLaterDuplicate) {
  // The columns count from 0. Value is first stored with 0 and then overwritten with 3, "ke y"
  // becomes key at 2, and #note is left out but still takes up position 1.
  auto defs = CsvParser::ParseHeader(" Value ,#note,ke y,Value");
  CsvParser::FieldDefinitions expected = {{"Value", 3}, {"key", 2}};
  EXPECT_EQ(defs, expected);
}

TEST(CsvParser, ReadsTheRemoteConfigurationRowWithAQuotedOptionString) {
  TestHost host;
  std::istringstream in("key,type,value,segment,priority\nad_provider,string,\"admob=1;own=1\",,1\n");
  auto rows = CsvParser::LoadObjects<RemoteConfigObject>(in, true);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].key, "ad_provider");
  EXPECT_EQ(rows[0].type, "string");
  EXPECT_EQ(rows[0].value, "admob=1;own=1");
  EXPECT_EQ(rows[0].segment, "");
  EXPECT_EQ(rows[0].priority, "1");
  EXPECT_EQ(host.CountLog("CsvUtil"), 0);
}

TEST(CsvParser, HeaderNamesMatchWithoutCaseAndAroundSpacesAndHashColumnsKeepPositions) {
  // The header differs in case and spacing, and its line ends in \r\n. The values come out as "v1"
  // and "v2", so neither the carriage return nor the missing last line end leaves a trace.
  std::istringstream in("KEY,#comment, Value \r\nk1,ignored,v1\r\n#k2,x,v2");
  auto rows = CsvParser::LoadObjects<RemoteConfigObject>(in, false);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].key, "k1");
  EXPECT_EQ(rows[0].value, "v1");
  EXPECT_EQ(rows[1].key, "#k2");  // data lines are not tested for "#"
  EXPECT_EQ(rows[1].value, "v2");
}

TEST(CsvParser, StrictModeWarnsPerMissingColumnAndEmptyLinesAddNothing) {
  TestHost host;
  std::istringstream in("key,type,value,segment,priority\nk,t\n\n");
  auto rows = CsvParser::LoadObjects<RemoteConfigObject>(in, true);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].key, "k");
  EXPECT_EQ(rows[0].type, "t");
  EXPECT_EQ(rows[0].value, "");
  // "k,t" fills two of five columns, so value, segment and priority warn once each. The empty line
  // lacks all five and warns five times, yet adds no row.
  EXPECT_EQ(host.CountLog("CsvUtil: error parsing line 'k,t': not enough fields", engine::LogLevel::Warning),
            3);
  EXPECT_EQ(host.CountLog("CsvUtil: error parsing line '': not enough fields", engine::LogLevel::Warning), 5);
  host.ClearLogs();
  std::istringstream lax("key,type,value\nk,t\n");
  CsvParser::LoadObjects<RemoteConfigObject>(lax, false);
  EXPECT_EQ(host.CountLog("CsvUtil"), 0);
}

// A remote file of a hundred thousand columns and more: the header and every line are read in one pass
// each. Read column by column against every earlier column it would take hours here, far past the test's
// time-out in every build.
TEST(CsvParser, AHeaderOfTwoHundredThousandColumnsIsReadWhole) {
  TestHost host;
  constexpr int kColumns = 200000;
  std::string header, line;
  for (int i = 0; i < kColumns; ++i) {
    header += 'c';
    header += std::to_string(i) + ",";
    line += ",";
  }
  header += "Key,c7, value ";  // a repeated name keeps its first place and takes the later number
  line += "k1,x,v1";
  auto defs = CsvParser::ParseHeader(header);
  ASSERT_EQ(defs.size(), static_cast<size_t>(kColumns) + 2);
  EXPECT_EQ(defs[7], (std::pair<std::string, int>{"c7", kColumns + 1}));
  EXPECT_EQ(defs[kColumns], (std::pair<std::string, int>{"Key", kColumns}));
  EXPECT_EQ(defs.back(), (std::pair<std::string, int>{"value", kColumns + 2}));
  std::istringstream in(header + "\n" + line + "\n");
  auto rows = CsvParser::LoadObjects<RemoteConfigObject>(in, true);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].key, "k1");
  EXPECT_EQ(rows[0].value, "v1");
  EXPECT_EQ(host.CountLog("CsvUtil"), 0);
}

// Under a wide header, short lines cost what they hold: columns that name no member of the record cannot
// be set, so their absence is not worth a warning per line, and warnings stop after a bounded number.
TEST(CsvParser, ShortLinesUnderAWideHeaderWarnOnlyForMembersAndAtMostABoundedNumberOfTimes) {
  TestHost host;
  std::string header = "key,value";
  for (int i = 0; i < 100000; ++i) header += ",x" + std::to_string(i);
  std::string text = header + "\n";
  for (int i = 0; i < 3000; ++i) {
    text += 'k';
    text += std::to_string(i) + ",v\n";
  }
  for (int i = 0; i < 3000; ++i) text += "only" + std::to_string(i) + "\n";
  std::istringstream in(text);
  auto rows = CsvParser::LoadObjects<RemoteConfigObject>(in, true);
  ASSERT_EQ(rows.size(), 6000u);
  EXPECT_EQ(rows[2999].key, "k2999");
  EXPECT_EQ(rows[2999].value, "v");
  EXPECT_EQ(rows[5999].key, "only2999");
  EXPECT_EQ(rows[5999].value, "");
  // The first short lines name the missing member; the rest are counted on one line.
  EXPECT_EQ(
      host.CountLog("CsvUtil: error parsing line 'only0': not enough fields", engine::LogLevel::Warning), 1);
  EXPECT_LE(host.CountLog("CsvUtil: error parsing line", engine::LogLevel::Warning),
            CsvParser::kMaxWarningsPerLoad);
  EXPECT_EQ(host.CountLog("CsvUtil: " + std::to_string(3000 - CsvParser::kMaxWarningsPerLoad) +
                              " more warnings of this read not shown",
                          engine::LogLevel::Warning),
            1);
}

// The -1 for count differs from 0, so a failed conversion that left the default can be told from
// one that stored a zero.
struct Numbers {
  int count = -1;
  float ratio = 0;
  bool on = false;
  std::string name;
};

}  // namespace

// A specialization has to be declared in a namespace enclosing the template, so the unnamed
// namespace is closed above and opened again below. It also has to come before the first use with
// Numbers.
template <>
struct VantorSDK::CsvRecord<Numbers> {
  static const std::vector<CsvMember<Numbers>>& Members() {
    // Built once on first use. The order given here is the column order in which the writers put
    // out the fields.
    static const std::vector<CsvMember<Numbers>> members = {
        CsvField("count", &Numbers::count), CsvField("ratio", &Numbers::ratio), CsvField("on", &Numbers::on),
        CsvField("name", &Numbers::name)};
    return members;
  }
};

namespace {

TEST(CsvParser, ConvertsInvariantTextAndKeepsTheDefaultOfAFieldThatDoesNotConvert) {
  TestHost host;
  // The first line converts fully: " 12 " despite its spaces and TRUE despite its case. In the
  // second, x12 and "no" fail, giving the two errors, while 2.5 and c are still stored.
  std::istringstream in("count,ratio,on,name\n 12 ,1.5,TRUE,a;b\nx12,2.5,no,c\n");
  std::vector<std::string> errors;
  auto rows = CsvParser::LoadObjects<Numbers>(in, false, &errors);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].count, 12);
  EXPECT_FLOAT_EQ(rows[0].ratio, 1.5f);
  EXPECT_TRUE(rows[0].on);
  EXPECT_EQ(rows[1].count, -1);
  EXPECT_FLOAT_EQ(rows[1].ratio, 2.5f);
  EXPECT_FALSE(rows[1].on);
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_NE(errors[0].find("'x12' for member 'count'"), std::string::npos);
}

TEST(CsvParser, NameValueFormSkipsCommentsAndWarnsOnShortLines) {
  TestHost host;
  // Here each line is a name and a value, with no header. "Co unt" finds count once spaces and
  // case are ignored, and the quotes keep "x,y" one value.
  std::istringstream in("# settings\n Co unt ,7\nname,\"x,y\"\nlonely\n");
  Numbers record;
  CsvParser::LoadObject(in, record);
  EXPECT_EQ(record.count, 7);
  EXPECT_EQ(record.name, "x,y");
  EXPECT_EQ(host.CountLog("CsvUtil: ignoring line 'lonely': not enough fields", engine::LogLevel::Warning),
            1);
}

TEST(CsvParser, WritersQuoteSeparatorsAndPutNoSeparatorAfterTheLastLine) {
  Numbers a{3, 0.5f, true, "p;q"};
  Numbers b{4, 2, false, "plain"};
  std::ostringstream one;
  CsvParser::SaveObject(a, one);
  // The semicolon also forces quotes, although the separator written is a comma. A boolean is
  // written as True or False, and the reader accepts either case.
  EXPECT_EQ(one.str(), "count,3\nratio,0.5\non,True\nname,\"p;q\"");
  std::ostringstream many;
  CsvParser::SaveObjects(std::vector<Numbers>{a, b}, many);
  EXPECT_EQ(many.str(), "count,ratio,on,name\n3,0.5,True,\"p;q\"\n4,2,False,plain");

  // What the writer writes, the reader reads back.
  std::istringstream back(many.str());
  auto rows = CsvParser::LoadObjects<Numbers>(back, true);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].name, "p;q");
  EXPECT_EQ(rows[1].count, 4);
}

TEST(CsvParser, FileFormsAppendAndReportAMissingFile) {
  TestHost host;
  auto path = host.dataDir() / "rows.csv";
  ASSERT_TRUE(
      CsvParser::SaveObjects(std::vector<Numbers>{{1, 1, true, "a"}}, path, CsvParser::FileMode::Create));
  // The first write leaves no line end after its last row, so the appending one has to start a new
  // line itself. Two rows read back show that it does, and that the header is not repeated.
  ASSERT_TRUE(CsvParser::SaveObjectsWithoutHeader(std::vector<Numbers>{{2, 2, false, "b"}}, path));
  auto rows = CsvParser::LoadObjects<Numbers>(path, true);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[1].name, "b");

  std::vector<std::string> errors;
  // A file that cannot be opened gives an empty result, just as a file without rows would; only
  // the error list tells the two apart.
  EXPECT_TRUE(CsvParser::LoadObjects<Numbers>(host.dataDir() / "missing.csv", true, &errors).empty());
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("cannot open"), std::string::npos);
}

}  // namespace
