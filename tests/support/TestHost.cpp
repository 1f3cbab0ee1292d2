/*
 * Gives each test its own run of the engine: a new data directory, captured logs, reset
 * singletons, a fixed seed and a simulated start date. The engine keeps much of this in
 * process-wide objects, so the constructor sets them up before it builds the runtime, and the
 * destructor takes the runtime down before it puts them back. Two hosts must therefore not be
 * alive at once.
 */
#include "tests/support/TestHost.h"

#include <unistd.h>

#include <cstdlib>

#include "engine/platform/LocalClock.h"
#include "engine/platform/Paths.h"
#include "engine/platform/PlatformInfo.h"
#include "engine/platform/Random.h"
#include "engine/scene/Component.h"
#include "engine/scene/SingletonRegistry.h"
#include "engine/scene/UIEvents.h"
#include "engine/store/PlayerPrefs.h"

namespace testing_support {

static std::filesystem::path MakeTempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "mahjong-test-XXXXXX").string();
  char* made = mkdtemp(pattern.data());
  return made ? std::filesystem::path(made) : std::filesystem::temp_directory_path();
}

TestHost::TestHost(double frameSeconds) : frameSeconds_(frameSeconds), dataDir_(MakeTempDir()) {
  engine::Paths::SetDataDirOverride(dataDir_);
  engine::Log::SetCaptureSink([this](const engine::LogLine& line) { logs_.push_back(line); });
  engine::Log::SetOutputSink(nullptr);  // tests read the capture; failures print what they need
  engine::Log::SetFilter(engine::LogLevel::Info);
  engine::PlayerPrefs::Close();
  engine::SingletonRegistry::ResetAll();  // every test starts a fresh run
  engine::PlatformInfo::Reset();
  engine::Random::Shared().Seed(kSeed);
  engine::LocalClock::Shared().SetStart(kStartDate, engine::LocalClock::Mode::Simulated);
  // Built last, so that whatever the runtime sets up already sees the new directory, seed and
  // clock.
  runtime_ = std::make_unique<engine::Runtime>();
}

// The clock, the random sequence, the platform settings and the captured logs carry on; only the
// runtime, the open store and the singletons are replaced. The runtime goes first, as in the
// destructor, so that late saves still find the store.
void TestHost::Restart() {
  runtime_.reset();
  engine::PlayerPrefs::Close();
  engine::SingletonRegistry::ResetAll();
  runtime_ = std::make_unique<engine::Runtime>();
}

const engine::LocalDateTime TestHost::kStartDate = [] {
  engine::LocalDateTime d;
  engine::ParseLocalDateTime("2026-12-22T10:00", d);
  return d;
}();

TestHost::~TestHost() {
  runtime_.reset();  // first: managers may still save while they are torn down
  engine::PlayerPrefs::Close();
  // The sink holds a pointer to this object and must be gone before the log list is destroyed.
  engine::Log::SetCaptureSink(nullptr);
  engine::Log::SetOutputSink([](const engine::LogLine& line) {
    std::fprintf(stderr, "[%s] %s\n", engine::LogLevelName(line.level), line.text.c_str());
  });
  std::error_code ec;
  std::filesystem::remove_all(dataDir_, ec);
  engine::LocalClock::Shared().SetReal();
  engine::Paths::SetDataDirOverride({});
}

void TestHost::RunFrames(int n) {
  for (int i = 0; i < n; ++i) runtime_->Frame(frameSeconds_);
}

void TestHost::RunSeconds(double seconds) {
  // The small slack absorbs rounding: sixty steps of 1/60 may add up to slightly less than 1,
  // which would otherwise cost a 61st frame.
  double end = runtime_->clock().time() + seconds - 1e-9;
  while (runtime_->clock().time() < end) runtime_->Frame(frameSeconds_);
}

engine::Node* TestHost::Find(std::string_view path) const {
  return (*runtime_).scenes().FindPath(path);
}

bool TestHost::Click(std::string_view path) {
  engine::Node* n = Find(path);
  if (!n) {
    lastError = "no node at '" + std::string(path) + "'";
    return false;
  }
  if (!n->activeInHierarchy()) {
    lastError = "node '" + std::string(path) + "' is not active";
    return false;
  }
  if (!engine::UIEvents::Click(n, &lastError)) return false;
  return true;
}

int TestHost::CountLog(std::string_view text) const {
  int n = 0;
  // A line counts once, however often the text occurs in it.
  for (auto& l : logs_) n += l.text.find(text) != std::string::npos;
  return n;
}

int TestHost::CountLog(std::string_view text, engine::LogLevel level) const {
  int n = 0;
  // The level must be equal; more severe lines are not included.
  for (auto& l : logs_) n += l.level == level && l.text.find(text) != std::string::npos;
  return n;
}

}  // namespace testing_support
