// The developer aids: the board thumbnail's capture rectangle, file and level advance, the screenshot's
// rectangle, and the frame-rate text.
#include "engine/platform/ScreenCapture.h"
#include "game/board/ShowFPS.h"
#include "game/board/UITexture.h"
#include "tests/game/ScreensFixture.h"

namespace {

// One request as the capture handler received it. Only the file name is kept, so the expectations
// do not depend on the directory.
struct Capture {
  float x, y, w, h;
  std::string file;
};

class DeveloperAids : public ScreensFixture {
 protected:
  DeveloperAids() {
    engine::ScreenCapture::SetHandler(
        [this](float x, float y, float w, float h, const std::filesystem::path& f, std::string&) {
          captures.push_back({x, y, w, h, f.filename().string()});
          return true;
        });
  }
  ~DeveloperAids() override { engine::ScreenCapture::SetHandler(nullptr); }
  std::vector<Capture> captures;
};

TEST_F(DeveloperAids, TheThumbnailCaptureNamesTheBoardByModeAndLevelAndMovesOn) {
  OpenLevel(1, 60);
  game->mode = 2;
  game->cap(60);
  host.RunFrames(1);
  ASSERT_EQ(captures.size(), 1u);
  EXPECT_EQ(captures[0].file, "180.png");
  EXPECT_FLOAT_EQ(captures[0].y, 200);
  EXPECT_FLOAT_EQ(captures[0].h, 1025);
  EXPECT_EQ(game->Session().level, 1);  // after level 60 the next mode
  EXPECT_EQ(game->mode, 3);
}

TEST_F(DeveloperAids, TheScreenshotReadsTheBoardAreaAndAFailedCaptureIsLogged) {
  auto* tex = control->canvas->AddChild("Shot")->AddComponent<UITexture>();
  tex->cap();
  host.RunFrames(1);
  ASSERT_EQ(captures.size(), 1u);
  EXPECT_EQ(captures[0].file, "ScreenShot.png");
  EXPECT_FLOAT_EQ(captures[0].y, 230);
  EXPECT_FLOAT_EQ(captures[0].h, 940);
  // With no handler set, the next capture fails, and that has to end in one log line.
  engine::ScreenCapture::SetHandler(nullptr);
  tex->cap();
  host.RunFrames(1);
  EXPECT_EQ(host.CountLog("UITexture.cap: no screen to capture"), 1);
}

TEST_F(DeveloperAids, TheFrameRateShowsFramesPerSecondWithTwoDecimals) {
  auto* fps = control->canvas->AddChild("Fps")->AddComponent<ShowFPS>();
  host.RunSeconds(1.2);
  EXPECT_NEAR(fps->f_Fps, 60, 1);
  const std::string shown = fps->node()->Find("FPS")->text->text;
  EXPECT_EQ(shown.rfind("FPS:", 0), 0u);
  // The point and two digits make 3 characters, as in ".00"; a text without a point cannot give 3
  // here.
  EXPECT_EQ(shown.size() - shown.find('.'), 3u);
}

}  // namespace
