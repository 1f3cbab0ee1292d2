// A disk that fills up in the middle of a game: the player is told on screen that the progress cannot be
// saved, the game goes on and keeps trying, and once there is room again every change made meanwhile
// reaches the file without the player doing anything; the notice then goes. Once with writes refused in
// the store's file layer (runs anywhere), once on a real full file system (a small tmpfs; needs root).
#include <functional>
#include <memory>
#include <vector>

#include "engine/scene/Layout.h"
#include "engine/store/PlayerPrefs.h"
#include "game/screens/UISaveNotice.h"
#include "tests/game/ScreensFixture.h"
#include "tests/support/FailingDisk.h"
#include "tests/support/SmallFileSystem.h"
#include "tests/support/StoreFile.h"

namespace {

constexpr const char* kBanner = "Canvas/UISaveNotice/Banner";

// A disk that can be filled and freed under the data folder.
class Disk {
 public:
  virtual ~Disk() = default;
  // Empty when ready; otherwise why this kind of disk cannot be had here.
  virtual std::string Prepare(const std::filesystem::path& dataDir) = 0;
  virtual void Fill() = 0;
  virtual void Free() = 0;
};

class InjectedDisk : public Disk {
 public:
  std::string Prepare(const std::filesystem::path&) override {
    disk_ = std::make_unique<testing_support::FailingDisk>();
    return {};
  }
  void Fill() override { disk_->SetFull(true); }
  void Free() override { disk_->SetFull(false); }

 private:
  std::unique_ptr<testing_support::FailingDisk> disk_;
};

class TmpfsDisk : public Disk {
 public:
  std::string Prepare(const std::filesystem::path& dataDir) override {
    dir_ = dataDir;
    fs_ = std::make_unique<testing_support::SmallFileSystem>(dataDir);
    return fs_->mounted() ? std::string() : "cannot mount a small tmpfs here (" + fs_->error() + ")";
  }
  void Fill() override { testing_support::SmallFileSystem::Fill(dir_ / "filler"); }
  void Free() override { std::filesystem::remove(dir_ / "filler"); }

 private:
  std::filesystem::path dir_;
  std::unique_ptr<testing_support::SmallFileSystem> fs_;
};

class SaveNoticeTest : public ScreensFixture, public ::testing::WithParamInterface<const char*> {
 protected:
  ~SaveNoticeTest() override {
    // The store closes while the disk is still there; the game's files go with the data folder.
    host.Restart();
    if (disk_) disk_->Free();
  }
  std::unique_ptr<Disk> disk_;
};

TEST_P(SaveNoticeTest, AFullDiskShowsTheNoticeAndOnceSpaceIsBackEveryPendingChangeReachesTheFile) {
  if (std::string(GetParam()) == "injected") {
    disk_ = std::make_unique<InjectedDisk>();
  } else {
    disk_ = std::make_unique<TmpfsDisk>();
  }
  if (std::string why = disk_->Prepare(host.dataDir()); !why.empty()) GTEST_SKIP() << why;
  Reopen();  // the game's store on that disk
  OpenLevel(1, 1);
  host.RunFrames(2);
  EXPECT_FALSE(Shown(kBanner)) << "nothing failed yet";
  engine::Prefs& prefs = engine::PlayerPrefs::Get();
  ASSERT_FALSE(prefs.HasUnsavedChanges());

  disk_->Fill();
  host.ClearLogs();
  const auto pairs = game->LastDeal().pairs;
  ASSERT_GE(pairs.size(), 4u);
  for (size_t i = 0; i < 3; ++i) {
    ASSERT_TRUE(engine::UIEvents::Click(pairs[i].first->node()));
    ASSERT_TRUE(engine::UIEvents::Click(pairs[i].second->node()));
    host.RunFrames(1);
  }
  ASSERT_TRUE(prefs.HasUnsavedChanges()) << "the moves were saved on a full disk";
  EXPECT_TRUE(Shown(kBanner));
  EXPECT_EQ(Text(std::string(kBanner) + "/Title"), UISaveNotice::kTitle);
  EXPECT_EQ(Text(std::string(kBanner) + "/Message"), UISaveNotice::kNoSpaceText);

  // The game goes on while the disk stays full: a fourth pair is taken, the notice stays, and the many
  // tries add one error line to the log, not one per try.
  host.RunSeconds(3 * UISaveNotice::kRetrySeconds);
  ASSERT_TRUE(engine::UIEvents::Click(pairs[3].first->node()));
  ASSERT_TRUE(engine::UIEvents::Click(pairs[3].second->node()));
  host.RunFrames(1);
  EXPECT_TRUE(Shown(kBanner));
  EXPECT_EQ(game->mjPairList.size(), 4u);
  EXPECT_EQ(host.CountLog("could not save", engine::LogLevel::Error), 1);
  const size_t pending = prefs.PendingCount();
  EXPECT_GT(pending, 0u);

  // Room again, and the player does nothing: the next try saves everything and the notice goes.
  disk_->Free();
  ASSERT_TRUE(host.RunUntil([&] { return !prefs.HasUnsavedChanges(); },
                            static_cast<int>(2 * UISaveNotice::kRetrySeconds / host.frameSeconds())))
      << "the pending changes were not saved once there was room";
  host.RunFrames(1);
  EXPECT_FALSE(Shown(kBanner));
  EXPECT_EQ(host.CountLog("saved " + std::to_string(pending) + " pending change(s)", engine::LogLevel::Info),
            1);

  // What is on file is what the game holds: every key, every value.
  testing_support::StoreFile file(host.dataDir());
  ASSERT_TRUE(file.ok());
  for (const auto& key : prefs.Keys()) EXPECT_EQ(file.Text(key), prefs.GetString(key)) << key;

  // And a new start continues the board with the four pairs taken while the disk was full.
  Reopen();
  OpenLevel(1, 1);
  EXPECT_EQ(game->mjPairList.size(), 4u);
}

// A node's bounds on the canvas.
engine::Rect CanvasBounds(const engine::Node* node) {
  const engine::Rect r = engine::Layout::LocalRect(node);
  float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
  for (engine::Vec2 c : {engine::Vec2{r.x, r.y}, engine::Vec2{r.x + r.w, r.y}, engine::Vec2{r.x, r.y + r.h},
                         engine::Vec2{r.x + r.w, r.y + r.h}}) {
    const engine::Vec2 p = engine::Layout::LocalToWorld(node, {c.x, c.y, 0}).xy();
    x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

bool Overlap(const engine::Rect& a, const engine::Rect& b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

// Every button a player can see, the notice's own aside. A button scrolled out of its list's view is
// clipped away, so it counts only where it shows.
void VisibleButtons(engine::Node* node, engine::Rect clip, const engine::Node* skip,
                    std::vector<std::pair<std::string, engine::Rect>>& out) {
  if (!node->activeSelf() || node == skip) return;
  const engine::Rect bounds = CanvasBounds(node);
  if (node->scrollRect) {
    const float x0 = std::max(clip.x, bounds.x), y0 = std::max(clip.y, bounds.y);
    const float x1 = std::min(clip.x + clip.w, bounds.x + bounds.w);
    const float y1 = std::min(clip.y + clip.h, bounds.y + bounds.h);
    clip = {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
  }
  if (node->button && Overlap(bounds, clip)) out.emplace_back(node->Path(), bounds);
  for (const auto& child : node->children()) VisibleButtons(child.get(), clip, skip, out);
}

// A screen as a player reaches it from the home screen: the buttons clicked on the way.
struct NoticeScreen {
  const char* name;
  std::vector<const char*> clicks;
};

void PrintTo(const NoticeScreen& screen, std::ostream* os) {
  *os << screen.name;
}

class SaveNoticePlaceTest : public ScreensFixture, public ::testing::WithParamInterface<NoticeScreen> {};

TEST_P(SaveNoticePlaceTest, TheNoticeHidesNoButtonOfTheScreenItShowsOver) {
  testing_support::FailingDisk disk;
  Reopen();  // the game's store on that disk
  PastLoginGift();
  for (const char* path : GetParam().clicks) {
    Click(path);
    host.RunSeconds(2.5);
  }
  disk.SetFull(true);
  engine::Prefs& prefs = engine::PlayerPrefs::Get();
  prefs.SetString("notice-test", "a change the full disk refuses");
  ASSERT_FALSE(prefs.Save());
  host.RunFrames(2);
  ASSERT_TRUE(Shown(kBanner));
  const engine::Node* banner = host.Find(kBanner);
  const engine::Rect notice = CanvasBounds(banner);
  const engine::Vec2 canvas = engine::Layout::CanvasSize();
  std::vector<std::pair<std::string, engine::Rect>> buttons;
  VisibleButtons(host.Find("Canvas"), {-canvas.x, -canvas.y, 2 * canvas.x, 2 * canvas.y}, banner, buttons);
  EXPECT_FALSE(buttons.empty());
  for (const auto& [path, bounds] : buttons) EXPECT_FALSE(Overlap(notice, bounds)) << path;
  disk.SetFull(false);
  host.Restart();
}

INSTANTIATE_TEST_SUITE_P(
    Screens, SaveNoticePlaceTest,
    ::testing::Values(NoticeScreen{"Home", {}}, NoticeScreen{"Modes", {"Canvas/UIHome/BtnPlay"}},
                      NoticeScreen{"Levels", {"Canvas/UIHome/BtnPlay", "Canvas/UIMenu/View/Row/Page0/Mode1"}},
                      NoticeScreen{"Game",
                                   {"Canvas/UIHome/BtnPlay", "Canvas/UIMenu/View/Row/Page0/Mode1",
                                    "Canvas/UILevel/View/Row/Page0/Level1"}},
                      NoticeScreen{"Achievements", {"Canvas/UIHome/BtnTrophy"}},
                      NoticeScreen{"Calendar", {"Canvas/UIHome/BtnDaily"}}),
    [](const auto& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(Disks, SaveNoticeTest, ::testing::Values("injected", "tmpfs"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
