#include "tools/board/BoardHarness.h"

#include <unistd.h>

#include <algorithm>

#include "engine/platform/Paths.h"
#include "engine/platform/Random.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/SingletonRegistry.h"
#include "engine/scene/Template.h"
#include "engine/store/PlayerPrefs.h"
#include "game/audio/AudioComponents.h"
#include "game/board/BoardComponents.h"
#include "game/board/DataLevelCsv.h"
#include "game/board/UIGame.h"
#include "game/board/UIMahjong.h"
#include "game/progress/DataGameProgress.h"
#include "game/progress/ProgressComponents.h"
#include "game/screens/UIControl.h"
#include "game/ui/RegisterUIComponents.h"
#include "tools/ToolCommand.h"

namespace tools::board {
namespace {

constexpr double kFrameSeconds = 1.0 / 60.0;
constexpr double kRestartWaitSeconds = 10;  // the hide movement before a rebuild takes well under this

// mkdtemp writes the chosen name over the X's in its argument, hence the mutable string. An empty
// path tells the constructor that no directory could be made.
std::filesystem::path MakeTempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "mahjong-tool-XXXXXX").string();
  char* made = mkdtemp(pattern.data());
  return made ? std::filesystem::path(made) : std::filesystem::path();
}

const char* DailyModeName(int chapter) {
  switch (chapter) {
    case 1:
      return "DailyEasy";
    case 2:
      return "DailyNormal";
    default:
      return "DailyHard";
  }
}

// The packs in the loading scene's order: the chapter number of a file is its position in its kind.
void LoadPacks(DataLevelCsv& levels) {
  levels.LoadAll();
}

// Takes the report's figures as they stand, with no baseline subtracted. Measured is the variant
// for repeated deals inside one game, where the redeal count has to be a difference.
DealOutcome FromReport(const UIGame& game) {
  const UIGame::DealReport& report = game.LastDeal();
  DealOutcome out;
  out.redeals = report.redeals;
  out.restarted = report.restarted;
  out.pairs = report.pairs;
  return out;
}

}  // namespace

// The filter in force is read in the initialiser list, before SetFilter replaces it, so that the
// destructor can put it back.
BoardHarness::BoardHarness(HarnessOptions options) : previousFilter_(engine::Log::Filter()) {
  dataDir_ = options.dataDir.empty() ? DataDirOption() : options.dataDir;
  if (dataDir_.empty()) {
    dataDir_ = MakeTempDir();
    // Ownership is claimed only for a directory made here; the destructor must not delete one that
    // the caller or the command line named.
    ownsDataDir_ = !dataDir_.empty();
  }
  // Set before the store is closed and the managers are reset, so that what they open next is
  // looked up under this directory.
  engine::Paths::SetDataDirOverride(dataDir_);
  engine::Log::SetFilter(options.logFilter);
  // A fresh run: the store opens on this data directory and every manager is made anew.
  engine::PlayerPrefs::Close();
  engine::SingletonRegistry::ResetAll();
  runtime_ = std::make_unique<engine::Runtime>();

  RegisterUIComponents();
  RegisterProgressComponents();
  RegisterAudioComponents();
  RegisterBoardComponents();
  canvas_ = runtime_->scenes().active().CreateRoot("Canvas");
  control_ = canvas_->AddComponent<UIControl>();
  if (engine::Node* gameNode = engine::Template::Instantiate("Prefabs/UIGame", canvas_)) {
    game_ = gameNode->GetComponent<UIGame>();
  }
  if (!game_) {
    // Without the game screen nothing here can run; the template is part of the packaged resources.
    engine::Log::Error("BoardHarness: Prefabs/UIGame did not instance a UIGame");
    // The methods below and game() dereference game_ without a check, so a harness without a game
    // screen must not come into being.
    std::abort();
  }
  control_->uigame = game_;
  game_->onWin = [] {};  // the win flow's dialogs are not part of a headless board
  SetBareTiles(options.bareTiles);
  if (DataLevelCsv* levels = DataLevelCsv::Instance()) LoadPacks(*levels);
}

BoardHarness::~BoardHarness() {
  // The store, the singletons and the data directory must still exist at this point, which is why
  // the runtime goes first and the directory is deleted last.
  runtime_.reset();  // managers may still save while they are torn down
  engine::PlayerPrefs::Close();
  engine::SingletonRegistry::ResetAll();
  engine::Log::SetFilter(previousFilter_);
  if (ownsDataDir_) {
    std::error_code ec;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(dataDir_, ec);
    engine::Paths::SetDataDirOverride({});
  }
}

void BoardHarness::SetBareTiles(bool bare) {
  if (bare) {
    game_->tileFactory = UIGame::BareTile;
  } else {
    game_->tileFactory = nullptr;
  }
}

int BoardHarness::ChapterCount(Define::GameMode kind) const {
  DataLevelCsv* levels = DataLevelCsv::Instance();
  if (!levels) return 0;
  const auto& chapters = kind == Define::GameMode::daily ? levels->dailyLevelData : levels->normalLevelData;
  return static_cast<int>(chapters.size());
}

// Chapters count from 1, so chapter 3 is read at index 2. The range test keeps chapter 0, or 21 of
// 20, from indexing outside the vector.
int BoardHarness::LevelCount(Define::GameMode kind, int chapter) const {
  DataLevelCsv* levels = DataLevelCsv::Instance();
  if (!levels || chapter < 1 || chapter > ChapterCount(kind)) return 0;
  const auto& chapters = kind == Define::GameMode::daily ? levels->dailyLevelData : levels->normalLevelData;
  return static_cast<int>(chapters[static_cast<size_t>(chapter - 1)].size());
}

std::string BoardHarness::ValidateLevel(Define::GameMode kind, int chapter, int level) const {
  const bool daily = kind == Define::GameMode::daily;
  // The mode is checked against these fixed counts and not against the loaded packs, so a valid
  // mode whose pack is absent gets its own message further down.
  const int modes = daily ? 3 : DataGameProgress::kModeCount;
  if (chapter < 1 || chapter > modes) {
    return std::string(daily ? "daily chapter" : "mode") + " must be from 1 to " + std::to_string(modes) +
           ", not " + std::to_string(chapter);
  }
  const int levels = LevelCount(kind, chapter);
  if (levels == 0) {
    return std::string("no levels loaded for ") + (daily ? "daily chapter " : "mode ") +
           std::to_string(chapter) + " (is the level pack missing?)";
  }
  if (level < 1 || level > levels) {
    return "level must be from 1 to " + std::to_string(levels) + " in " +
           (daily ? "daily chapter " : "mode ") + std::to_string(chapter) + ", not " + std::to_string(level);
  }
  return {};
}

DealOutcome BoardHarness::StartLevel(Define::GameMode kind, int chapter, int level, std::uint64_t seed) {
  if (kind == Define::GameMode::daily) {
    dailyMode_.id = chapter;
    dailyMode_.gameModeName = DailyModeName(chapter);
    control_->mPresentMode = &dailyMode_;
  } else {
    DataGameProgress* progress = DataGameProgress::Instance();
    std::vector<DataGameModeSave*> modes =
        progress ? progress->GetAllDataGameModeList() : std::vector<DataGameModeSave*>{};
    control_->mPresentMode = chapter >= 1 && chapter <= static_cast<int>(modes.size())
                                 ? modes[static_cast<size_t>(chapter - 1)]
                                 : nullptr;
  }
  control_->gameMode = kind;
  game_->SetSession(PlaySession{kind, control_->mPresentMode, level, seed});
  game_->node()->SetActive(true);
  game_->StartNewGame();
  DealOutcome out = FromReport(*game_);
  restartPending_ = out.restarted;
  return out;
}

std::optional<DealOutcome> BoardHarness::FinishRestart() {
  if (!restartPending_) return std::nullopt;
  // Cleared before the wait, so a rebuild that does not show up in time is not waited for again. A
  // rebuilt deal that restarted too sets it once more, which lets a caller loop.
  restartPending_ = false;
  // The rebuild makes new tile objects while the old ones still exist, so the first tile changes.
  const std::vector<UIMahjong*> before = game_->uiMjList;
  // 10 s in steps of 1/60 s bounds the wait at about 600 frames.
  const int frames = static_cast<int>(kRestartWaitSeconds / kFrameSeconds);
  for (int i = 0; i < frames; ++i) {
    RunFrames(1);
    if (game_->uiMjList != before) {
      DealOutcome out = FromReport(*game_);
      restartPending_ = out.restarted;
      return out;
    }
  }
  return std::nullopt;
}

DealOutcome BoardHarness::DealAgain(const std::vector<UIMahjong*>& tiles, std::uint64_t seed) {
  const int redealsBefore = game_->LastDeal().redeals;
  engine::Random::Shared().Seed(seed);
  game_->Board().SetRedealTimes(UIGame::kRedealBudget);
  game_->DealMj(tiles, {});
  return Measured(redealsBefore, tiles.size());
}

DealOutcome BoardHarness::BuildBoard(const game::LevelRows& rows, std::uint64_t seed) {
  game_->RecycleAllMj();
  game_->mTotalLayers = 0;
  game_->Board().SetRedealTimes(UIGame::kRedealBudget);
  const int redealsBefore = game_->LastDeal().redeals;
  engine::Random::Shared().Seed(seed);
  game_->CreatBoard(rows);
  return Measured(redealsBefore, game_->uiMjList.size());
}

DealOutcome BoardHarness::Measured(int redealsBefore, std::size_t tiles) {
  const UIGame::DealReport& report = game_->LastDeal();
  DealOutcome out;
  // The report counts on across deals: 7 redeals before and 9 after mean that this deal needed 2.
  out.redeals = report.redeals - redealsBefore;
  out.pairs = report.pairs;
  // The report's restart flag stays set for the rest of a game; this deal restarted when its last
  // attempt stopped short of dealing every pair (a dead end leaves at least two tiles undealt).
  out.restarted = report.restarted && out.pairs.size() < tiles / 2;
  if (out.restarted) game_->HideBoard(nullptr);  // replaces the pending rebuild with a plain hide
  return out;
}

void BoardHarness::RunFrames(int n) {
  for (int i = 0; i < n; ++i) runtime_->Frame(kFrameSeconds);
}

void BoardHarness::RunSeconds(double seconds) {
  // The small slack absorbs rounding in the summed clock: half a second ends after 30 frames even
  // if the sum falls a hair short of 0.5.
  const double end = runtime_->clock().time() + seconds - 1e-9;
  while (runtime_->clock().time() < end) runtime_->Frame(kFrameSeconds);
}

}  // namespace tools::board
