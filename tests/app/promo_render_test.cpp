// The promotion dialogs as the software renderer draws them, with a picture of the sample catalogue read
// from the local maker's server: the interstitial's full-screen picture and the quit dialog's framed one,
// drawn from the download cache. The pictures land in test-output/promo for a look.
#include <SDL_image.h>
#include <gtest/gtest.h>

#include "app/frontend/Screenshot.h"
#include "engine/platform/Paths.h"
#include "services/core/AssetDownloader.h"
#include "services/core/ServicesEndpoints.h"
#include "services/promo/AdRewardBoard.h"
#include "services/promo/PromoHooks.h"
#include "services/promo/SelfAd.h"
#include "services/promo/SelfAdInterstitial.h"
#include "services/promo/SelfAdQuitDialog.h"
#include "tests/app/RenderFixture.h"
#include "tests/services/ServicesTestSupport.h"
#include "tools/services_server/ServicesServer.h"

namespace apptest {
namespace {

class PromoPicture : public RenderFixture {
 protected:
  void SetUp() override {
    RenderFixture::SetUp();
    tools::ServicesServer::Options options;
    options.dataDir = engine::Paths::ResourcesDir() / "Services";
    options.assetsDir = std::filesystem::path(MAHJONG_TEST_BINARY_DIR) / "assets";
    server = std::make_unique<tools::ServicesServer>(options);
    ASSERT_TRUE(server->ok()) << server->error();
    VantorSDK::ServicesEndpoints::SetBase(server->BaseUrl());
    canvas = host->scene().CreateRoot("Canvas");
    canvas->rect.anchorMin = {0, 0};
    canvas->rect.anchorMax = {1, 1};
    canvas->rect.sizeDelta = {0, 0};
    canvas->image = engine::ImageWidget{};
    canvas->image->color = engine::Color{0.09f, 0.32f, 0.25f, 1};
    selfAd = VantorSDK::SelfAd::Instance();
    // The first app and its first picture: Lotus Solitaire's lotus_p1.png.
    selfAd->draw = [](int) { return 0; };
    selfAd->Init("https://cdn.mirelo-games.com/selfad/catalogue.json",
                 "https://cdn.mirelo-games.com/selfad/icon/", "https://cdn.mirelo-games.com/selfad/pic/");
    auto* downloader = VantorSDK::AssetDownloader::Instance();
    ASSERT_TRUE(services_test::RunUntilReal(*host, [&] {
      return selfAd->inited() && !VantorSDK::AdRewardBoard::Instance()->filling() &&
             !downloader->isRunning() && downloader->QueuedCount() == 0;
    }));
    picture =
        IMG_Load((std::filesystem::path(MAHJONG_TEST_BINARY_DIR) / "assets/selfad/pic/lotus_p1.png").c_str());
    ASSERT_NE(picture, nullptr) << IMG_GetError();
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(picture, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(picture);
    picture = rgba;
  }
  void TearDown() override {
    if (picture) SDL_FreeSurface(picture);
    server.reset();
    VantorSDK::ServicesEndpoints::Reset();
    RenderFixture::TearDown();
  }
  // The picture's own pixel (x right, y down from its top-left corner).
  Rgb PicturePixel(int x, int y) const {
    Uint32 v = static_cast<const Uint32*>(picture->pixels)[y * picture->pitch / 4 + x];
    return {static_cast<int>((v >> 16) & 0xFF), static_cast<int>((v >> 8) & 0xFF),
            static_cast<int>(v & 0xFF)};
  }
  void Shot(const char* name) {
    Draw();
    std::string why;
    const auto file = std::filesystem::path(MAHJONG_TEST_BINARY_DIR) / "test-output" / "promo" / name;
    EXPECT_TRUE(frontend::Screenshot::Save(sdlRenderer, nullptr, file, why)) << why;
  }

  std::unique_ptr<tools::ServicesServer> server;
  engine::Node* canvas = nullptr;
  VantorSDK::SelfAd* selfAd = nullptr;
  SDL_Surface* picture = nullptr;
};

TEST_F(PromoPicture, TheInterstitialDrawsTheCachedPictureOverTheWholeScreen) {
  VantorSDK::SelfAdInterstitial* dialog = VantorSDK::CreatePromoInterstitial(canvas);
  ASSERT_NE(dialog, nullptr);
  auto unit = selfAd->GetAvaiableAd("interstitial");
  ASSERT_TRUE(unit.has_value());
  ASSERT_EQ(unit->assetName, "lotus_p1.png");
  dialog->SetAd(*unit);
  dialog->ShowAdInterstitial();
  host->RunFrames(2);
  Draw();
  // Canvas and picture are both 720 x 1280: each point shows the picture's own pixel.
  for (auto [x, y] : std::vector<std::pair<int, int>>{{40, 300}, {360, 640}, {600, 1000}, {360, 1200}})
    EXPECT_TRUE(Near(At(x + 0.5f, 1280 - y - 0.5f), PicturePixel(x, y), 8)) << x << "," << y;
  Shot("interstitial.png");
}

TEST_F(PromoPicture, TheQuitDialogFramesThePictureAboveItsButtons) {
  ASSERT_TRUE(VantorSDK::ShowPromoQuit(canvas));
  host->RunFrames(2);
  Draw();
  // The 480 x 854 frame centred 547 units below the top of the 1180-unit panel: the picture scaled by 2/3.
  const float left = 120, top = 1230 - 547 + 427;
  for (auto [x, y] : std::vector<std::pair<int, int>>{{60, 90}, {360, 300}, {660, 1150}})
    EXPECT_TRUE(Near(At(left + x * 2.0f / 3.0f, top - y * 2.0f / 3.0f), PicturePixel(x, y), 14))
        << x << "," << y;
  Shot("quit.png");
}

TEST_F(PromoPicture, APictureThatDoesNotLoadLeavesThePlaceholderFrame) {
  const std::string broken = (host->dataDir() / "0123456789abcdef0123456789abcdef").string();
  std::FILE* f = std::fopen(broken.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  std::fputs("<html>moved</html>", f);
  std::fclose(f);
  VantorSDK::SelfAdInterstitial* dialog = VantorSDK::CreatePromoInterstitial(canvas);
  dialog->SetAd(VantorSDK::SelfAdUnit{"x.png", "market://details?id=com.x", broken});
  dialog->ShowAdInterstitial();
  host->RunFrames(2);
  Draw();
  EXPECT_TRUE(dialog->node()->activeInHierarchy());
  EXPECT_TRUE(Near(At(360, 640), {0x16, 0x4a, 0x39}, 24)) << "the frame's own gradient";
  Shot("interstitial-no-picture.png");
}

TEST_F(PromoPicture, OnlyFilesOfTheDownloadCacheAreDrawnFromFileAddresses) {
  // The fixture's quadrant sprite lies in a folder below the data directory, not in the cache itself.
  struct Case {
    std::string sprite;
    bool drawn;
  };
  const std::string inCache = (host->dataDir() / "fedcba9876543210fedcba9876543210").string();
  std::filesystem::copy_file(spriteDir / "test" / "quadrants.png", inCache);
  for (const Case& c :
       std::vector<Case>{{"file://" + inCache, true},
                         {"file://" + (spriteDir / "test" / "quadrants.png").string(), false},
                         {"file://" + host->dataDir().string() + "/../" +
                              host->dataDir().filename().string() + "/sprites/test/quadrants.png",
                          false}}) {
    engine::Node* view = canvas->AddChild("View");
    view->rect.anchorMin = view->rect.anchorMax = {0.5f, 0.5f};
    view->rect.sizeDelta = {160, 160};
    view->image = engine::ImageWidget{};
    view->image->sprite = c.sprite;
    Draw();
    // The upper right quadrant is red when the file is drawn; a plain white shape otherwise.
    EXPECT_EQ(Near(At(400, 680), {255, 0, 0}, 8), c.drawn) << c.sprite;
    view->Destroy();
    host->RunFrames(1);
  }
}

}  // namespace
}  // namespace apptest
