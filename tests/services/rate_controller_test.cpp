/*
 * Checks the rating controller and its star dialog on a test host, with opened links recorded in a
 * vector instead of being launched. The controller tests call it directly, then compare its state,
 * the stored record and the log, restarting the host when a value has to be loaded from
 * preferences again. The dialog tests click nodes by path and read the outcome from the same
 * controller and the same vector.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/LinkOpener.h"
#include "engine/scene/UIEvents.h"
#include "engine/store/PlayerPrefs.h"
#include "services/ads/RateController.h"
#include "services/ads/UITipRate.h"
#include "tests/support/TestHost.h"

using testing_support::TestHost;
using VantorSDK::RateController;

namespace {

struct RateTest : ::testing::Test {
  void SetUp() override {
    engine::LinkOpener::SetOpenDisabled(false);
    // The last launcher argument is the one kept, as the store page test looks for the package
    // name there. Returning true tells the opener that the launch worked.
    engine::LinkOpener::SetLauncher([this](const std::vector<std::string>& argv) {
      opened.push_back(argv.back());
      return true;
    });
  }
  // The launcher holds a pointer to this fixture, so it is removed before the fixture and its
  // vector are destroyed.
  void TearDown() override { engine::LinkOpener::Reset(); }

  TestHost host;
  std::vector<std::string> opened;
};

TEST_F(RateTest, AFreshInstallIsNotRatedAndStoresNothing) {
  RateController* rate = RateController::Instance();
  EXPECT_FALSE(rate->rated());
  EXPECT_EQ(rate->saveData.askedRateTime, 0);
  EXPECT_FALSE(engine::PlayerPrefs::Get().HasKey(RateController::kSaveKey));
}

TEST_F(RateTest, WithTheGateClosedThePromptNeverComesAndTheCountStays) {
  RateController* rate = RateController::Instance();
  for (int i = 0; i < 4; ++i) EXPECT_FALSE(rate->IsShowRate());
  EXPECT_EQ(rate->saveData.askedRateTime, 0);
  EXPECT_FALSE(engine::PlayerPrefs::Get().HasKey(RateController::kSaveKey));
  EXPECT_EQ(host.CountLog("[VantorSDK]:RateController not allow to rate or already rated!"), 4);
}

TEST_F(RateTest, RatingMarksRatedAndOnlyAGoodRatingOpensTheStorePage) {
  struct Case {
    int stars;
    bool opens;
  };
  // The limit lies between 3 and 4 stars: 3 marks the game rated and opens nothing, while 4 also
  // opens one link.
  for (const Case c : {Case{4, true}, Case{2, false}, Case{5, true}, Case{3, false}}) {
    SCOPED_TRACE(c.stars);
    opened.clear();
    host.Restart();
    engine::PlayerPrefs::Get().DeleteAll();
    // The restart after the deletion makes the next Instance() start from empty preferences.
    // Without it the rating of the previous case could still be in memory and the ASSERT below
    // would stop the loop.
    host.Restart();
    RateController* rate = RateController::Instance();
    ASSERT_FALSE(rate->rated());
    rate->Rate(c.stars);
    EXPECT_TRUE(rate->rated());
    EXPECT_EQ(engine::PlayerPrefs::Get().GetString(RateController::kSaveKey),
              R"({"askedRateTime":0,"isRated":true})");
    EXPECT_EQ(opened.size(), c.opens ? 1u : 0u);
    if (c.opens) {
      EXPECT_NE(opened[0].find("com.mirelo.mahjong"), std::string::npos);
    }
    EXPECT_EQ(host.CountLog("RateController Rate star = " + std::to_string(c.stars)), 1);
  }
}

TEST_F(RateTest, RatedSurvivesARestartAndCanBeCleared) {
  RateController::Instance()->SetIsRated(true);
  host.Restart();
  EXPECT_TRUE(RateController::Instance()->rated());
  // True is already stored at this point, so a false that was not saved would come back as true
  // after the restart.
  RateController::Instance()->SetIsRated(false);
  host.Restart();
  EXPECT_FALSE(RateController::Instance()->rated());
}

TEST_F(RateTest, AnUnreadableRecordIsKeptAsideAndTheControllerStartsFresh) {
  // The text is JSON cut short, so it cannot be parsed. It is saved before the restart because the
  // controller reads its record when it is loaded.
  engine::PlayerPrefs::Get().SetString(RateController::kSaveKey, "{broken");
  engine::PlayerPrefs::Get().Save();
  host.Restart();
  EXPECT_FALSE(RateController::Instance()->rated());
  EXPECT_EQ(engine::PlayerPrefs::Get().GetString("RateCtrlSaveDate.unreadable"), "{broken");
}

struct RateDialogTest : RateTest {
  VantorSDK::UITipRate* Make() {
    engine::Node* canvas = host.scene().CreateRoot("Canvas");
    return VantorSDK::UIDialog::Create<VantorSDK::UITipRate>(canvas, VantorSDK::UITipRate::kTemplate);
  }
};

TEST_F(RateDialogTest, AStarRatesAfterAShortPauseAndCloses) {
  auto* dialog = Make();
  ASSERT_NE(dialog, nullptr);
  dialog->Show();
  ASSERT_TRUE(dialog->init);
  ASSERT_TRUE(host.Click("Canvas/UISdkTipRate/Panel/Stars/Star4"));
  EXPECT_FALSE(RateController::Instance()->rated());  // not before 0.05 s
  // 0.1 s of host time is enough to pass the 0.05 s pause, after which the rating, the link and
  // the closing have all taken place.
  host.RunSeconds(0.1);
  EXPECT_TRUE(RateController::Instance()->rated());
  EXPECT_EQ(opened.size(), 1u);
  EXPECT_FALSE(dialog->GetDialogActiveSelf());
}

TEST_F(RateDialogTest, ClosingWithoutStarsCountsAsRated) {
  auto* dialog = Make();
  ASSERT_NE(dialog, nullptr);
  dialog->Show();
  ASSERT_TRUE(host.Click("Canvas/UISdkTipRate/Panel/BtnClose"));
  EXPECT_TRUE(RateController::Instance()->rated());
  EXPECT_TRUE(opened.empty());
  EXPECT_FALSE(dialog->GetDialogActiveSelf());
}

}  // namespace
