// `mahjong-tool prefs` through the tool's own entry point, against a temporary data directory.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

#include <filesystem>
#include <fstream>

#include "engine/platform/Paths.h"
#include "engine/store/Prefs.h"
#include "tests/support/ToolRun.h"

namespace {

using Result = testing_support::ToolRun;

// Drives the `prefs` command and compares its results with the store itself. Run starts the tool
// inside this process on dir_, while Store opens the same directory directly to prepare values or
// check what a command left behind. Both read dir_ at the time of the call, so a test can point it
// at an unusable path and must put it back before the destructor deletes the tree. The last test
// starts the built programs as separate processes instead.
class PrefsCommandTest : public ::testing::Test {
 protected:
  PrefsCommandTest() {
    // mkdtemp replaces the six X characters inside this string, so afterwards it holds the real
    // directory name.
    std::string pattern = (std::filesystem::temp_directory_path() / "mahjong-prefs-XXXXXX").string();
    // The fatal ASSERT macros return from the function and cannot be used in a constructor.
    if (!mkdtemp(pattern.data())) ADD_FAILURE() << "mkdtemp failed";
    dir_ = pattern;
  }
  ~PrefsCommandTest() override {
    engine::Paths::SetDataDirOverride({});
    // With an error code remove_all reports failure without throwing a filesystem error out of the
    // destructor.
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }

  Result Run(std::vector<std::string> args) {
    args.insert(args.begin(), {"--data-dir", dir_.string(), "prefs"});
    return testing_support::RunToolInProcess(args);
  }

  // Opens the store anew for each call, so a check does not depend on an object opened before the
  // command ran.
  std::unique_ptr<engine::Prefs> Store() { return engine::Prefs::Open(dir_); }

  std::filesystem::path dir_;
};

TEST_F(PrefsCommandTest, SetThenGetBothKinds) {
  EXPECT_EQ(Run({"set", "name", "Mei Ling"}).code, 0);
  EXPECT_EQ(Run({"set", "hints", "-12", "--int"}).code, 0);
  // `--` ends the options, so "--odd" is stored as a value. The -12 above needs no such mark.
  EXPECT_EQ(Run({"set", "flag", "--", "--odd"}).code, 0);

  Result name = Run({"get", "name"});
  EXPECT_EQ(name.code, 0);
  EXPECT_EQ(name.out, "Mei Ling\n");
  EXPECT_EQ(Run({"get", "hints"}).out, "-12\n");
  EXPECT_EQ(Run({"get", "flag"}).out, "--odd\n");

  auto prefs = Store();
  // An integer keeps both its text and its number.
  EXPECT_EQ(prefs->Find("hints"), (engine::PrefValue{engine::PrefKind::Int, "-12", -12}));
  EXPECT_EQ(prefs->Find("name")->kind, engine::PrefKind::Text);
}

TEST_F(PrefsCommandTest, GetOfAnAbsentKeyFails) {
  Result result = Run({"get", "nothing"});
  EXPECT_EQ(result.code, 1);
  EXPECT_EQ(result.out, "");
  EXPECT_NE(result.err.find("no key 'nothing'"), std::string::npos) << result.err;
  EXPECT_NE(result.err.find((dir_ / "PlayerPrefs.sqlite3").string()), std::string::npos) << result.err;
}

// A store that cannot be opened is named with its path, and no command reads an empty stand-in as if
// it were the saved data.
TEST_F(PrefsCommandTest, EveryCommandOnAStoreThatCannotBeOpenedFailsNamingItsPath) {
  { std::ofstream(dir_ / "file") << "x"; }
  // Kept so that dir_ can be restored below; otherwise the destructor would miss the real
  // directory.
  const std::filesystem::path data = dir_;
  // "file" is a regular file, so no directory can exist under it, whatever the user's permissions.
  dir_ = data / "file" / "sub";
  for (std::vector<std::string> args : {std::vector<std::string>{"get", "k"}, {"list"}, {"set", "k", "v"}}) {
    SCOPED_TRACE(args[0]);
    Result result = Run(args);
    EXPECT_EQ(result.code, 1);
    EXPECT_EQ(result.out, "");
    EXPECT_NE(result.err.find(dir_.string()), std::string::npos) << result.err;
    // "no key" would mean that `get` had searched an empty store instead of reporting the failed
    // opening.
    EXPECT_EQ(result.err.find("no key"), std::string::npos) << result.err;
  }
  dir_ = data;
}

TEST_F(PrefsCommandTest, ListShowsKeyKindAndValueCuttingLongValues) {
  {
    // Keys go in as b, a, c, d, while the listing is expected in key order.
    auto prefs = Store();
    prefs->SetString("b-long", std::string(100, 'x'));
    prefs->SetInt("a-int", 5);
    prefs->SetString("c-lines", "one\ntwo");
    std::string wide;
    for (int i = 0; i < 70; ++i) wide += "\xC3\xA9";  // é: two bytes each, cut by characters
    prefs->SetString("d-utf8", wide);
  }
  std::string wideCut;
  // The limit is 60 characters, not bytes: 60 of these take 120 bytes, and a cut at 60 bytes would
  // leave only 30.
  for (int i = 0; i < 60; ++i) wideCut += "\xC3\xA9";
  Result list = Run({"list"});
  EXPECT_EQ(list.code, 0);
  // The bytes E2 80 A6 are an ellipsis, expected only after the two values that were cut.
  EXPECT_EQ(list.out,
            "a-int\tint\t5\n"
            "b-long\ttext\t" +
                std::string(60, 'x') +
                "\xE2\x80\xA6\n"
                "c-lines\ttext\tone\\ntwo\n"
                "d-utf8\ttext\t" +
                wideCut + "\xE2\x80\xA6\n");
  Result full = Run({"list", "--full"});
  EXPECT_NE(full.out.find("b-long\ttext\t" + std::string(100, 'x') + "\n"), std::string::npos) << full.out;
}

TEST_F(PrefsCommandTest, DeleteAllNeedsYes) {
  // The temporary store is destroyed at the end of this statement, before the tool opens the same
  // directory.
  Store()->SetString("keep", "me");
  Result refused = Run({"delete-all"});
  EXPECT_EQ(refused.code, 2);
  EXPECT_NE(refused.err.find("--yes"), std::string::npos);
  EXPECT_TRUE(Store()->HasKey("keep"));

  Result done = Run({"delete-all", "--yes"});
  EXPECT_EQ(done.code, 0);
  EXPECT_NE(done.out.find("deleted 1 key"), std::string::npos) << done.out;
  EXPECT_TRUE(Store()->Keys().empty());
}

TEST_F(PrefsCommandTest, BadUsageIsRefusedAndChangesNothing) {
  // Covers missing and surplus arguments, unknown words, and --full, which `set` does not take.
  // For --int, "12x" has a trailing letter, 99999999999 is above the 32-bit maximum of 2147483647,
  // and the empty text has no digits.
  const std::vector<std::vector<std::string>> cases = {
      {},
      {"frobnicate"},
      {"get"},
      {"get", "a", "b"},
      {"set", "k"},
      {"set", "k", "12x", "--int"},
      {"set", "k", "99999999999", "--int"},
      {"set", "k", "", "--int"},
      {"set", "k", "v", "--full"},
      {"list", "--bogus"},
  };
  for (const auto& args : cases) {
    // Quotes around each argument make an empty one visible in the trace, as in 'set' 'k' ''
    // '--int'.
    std::string shown;
    for (const auto& a : args) shown += "'" + a + "' ";
    SCOPED_TRACE(shown);
    Result result = Run(args);
    EXPECT_EQ(result.code, 2);
    EXPECT_NE(result.err.find("usage:"), std::string::npos) << result.err;
  }
  EXPECT_TRUE(Store()->Keys().empty());
}

TEST_F(PrefsCommandTest, HelpDescribesTheCommands) {
  Result help = Run({"--help"});
  EXPECT_EQ(help.code, 0);
  for (const char* word : {"list", "get KEY", "set KEY VALUE [--int]", "delete-all --yes"}) {
    EXPECT_NE(help.out.find(word), std::string::npos) << word;
  }
}

TEST_F(PrefsCommandTest, SetIntoAnUnwritablePlaceFails) {
  std::filesystem::path blocker = dir_ / "file";
  { std::ofstream(blocker) << "x"; }
  dir_ = blocker / "sub";  // a directory below a regular file cannot exist
  Result result = Run({"set", "k", "v"});
  // Restored before the checks, so the destructor removes the directory that holds the blocking
  // file.
  dir_ = blocker.parent_path();
  EXPECT_EQ(result.code, 1);
  EXPECT_NE(result.err.find("cannot be written"), std::string::npos) << result.err;
}

// The built programs themselves, as a player or a script starts them: a data directory that cannot hold
// the store ends the run before the first screen (or command) with a message and exit code 1.
Result RunProgram(const std::string& commandLine) {
  std::string out;
  // popen reads one stream, so standard error is merged into it and the combined text is returned
  // as `err`.
  FILE* pipe = popen((commandLine + " 2>&1").c_str(), "r");
  if (!pipe) return {-1, "", "popen failed"};
  char buffer[4096];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
  int status = pclose(pipe);
  // pclose gives a wait status, not an exit code. A death by signal becomes 128 plus its number,
  // for example 139 for signal 11, and so cannot pass for exit code 1.
  return {WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status), "", out};
}

TEST_F(PrefsCommandTest, ProgramsStopWhenTheDataDirectoryCannotHoldTheStore) {
  const std::filesystem::path bin = MAHJONG_TEST_BINARY_DIR "/app";
  ASSERT_TRUE(std::filesystem::exists(bin / "mahjong")) << "build the programs first";
  ASSERT_TRUE(std::filesystem::exists(bin / "mahjong-tool"));
  { std::ofstream(dir_ / "file") << "x"; }
  // The cases try a path below a regular file and, once, the file itself, with the option written
  // both as `--data-dir X` and `--data-dir=X`.
  const std::string underFile = (dir_ / "file" / "mahjong").string();
  struct Case {
    std::string program;
    std::string args;
    std::string message;
  };
  const Case cases[] = {
      {"mahjong", "--headless --quit-after 2 --data-dir " + underFile, "mahjong: cannot start:"},
      {"mahjong", "--headless --quit-after 2 --data-dir " + (dir_ / "file").string(),
       "mahjong: cannot start:"},
      {"mahjong-tool", "--data-dir " + underFile + " prefs list",
       "mahjong-tool: cannot use the data directory:"},
      {"mahjong-tool", "--data-dir=" + underFile + " autoplay --modes 1 --levels 1",
       "mahjong-tool: cannot use the data directory:"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.program + " " + c.args);
    Result result = RunProgram((bin / c.program).string() + " " + c.args);
    EXPECT_EQ(result.code, 1) << result.err;
    EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
    EXPECT_NE(result.err.find((dir_ / "file").string()), std::string::npos) << result.err;
  }
  // The one byte written above is still there, so no program replaced or emptied the blocking
  // file.
  EXPECT_EQ(std::filesystem::file_size(dir_ / "file"), 1u);
}

}  // namespace
