#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/PhoneBridge.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Template.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/store/Prefs.h"
#include "services/ads/AdSdk.h"
#include "services/ads/DataGDPRConfirm.h"
#include "services/ads/UIDialog.h"
#include "services/ads/UIGDPRConfirmDialog.h"
#include "services/ads/UIQuitWindow.h"
#include "tests/support/TestHost.h"

using testing_support::TestHost;
using VantorSDK::UIDialog;

namespace {

// Points to the running test's log. The dialog is created from a template by class name, so the
// fixture cannot hand it the log directly. The hooks use the pointer unchecked, so they may run
// only between SetUp and TearDown.
std::vector<std::string>* steps = nullptr;

// One step with the value it saw, as "name=value".
void Record(const char* name, int value) {
  std::string step = name;
  step += '=';
  step += std::to_string(value);
  steps->push_back(step);
}

class RecordingDialog : public UIDialog {
  // This name must match the class entry in the template below, which is how the component is
  // found.
  ENGINE_COMPONENT(RecordingDialog, "VantorSDK.Tests.RecordingDialog")
 protected:
  void BeforeShow() override { Record("BeforeShow active", node()->activeSelf()); }
  void AfterShow() override { Record("AfterShow state", static_cast<int>(state())); }
  void BeforeClose() override { steps->emplace_back("BeforeClose"); }
  void AfterClose() override { Record("AfterClose active", node()->activeSelf()); }
};

struct DialogCycleTest : ::testing::Test {
  void SetUp() override {
    // The log is connected and the class registered before the template is instantiated, since the
    // registry must know the name by then.
    steps = &log;
    engine::ComponentRegistry::Register<RecordingDialog>();
    // The node starts inactive, so BeforeShow can prove that it runs before activation by
    // recording active=0.
    engine::Node* node =
        engine::Template::InstantiateJson({{"name", "Recording"},
                                           {"active", false},
                                           {"components", {{{"class", "VantorSDK.Tests.RecordingDialog"}}}}},
                                          "Recording", nullptr);
    dialog = node->GetComponent<RecordingDialog>();
    // The callbacks write to the same log as the overridden hooks, so one comparison covers the
    // order between the two kinds.
    dialog->SetBeforeShowCallback([this] { log.push_back("beforeShowCallback"); });
    dialog->SetAfterShowCallback([this] { log.push_back("afterShowCallback"); });
    dialog->SetBeforeCloseCallback([this] { log.push_back("beforeCloseCallback"); });
    dialog->SetAfterCloseCallback([this] { log.push_back("afterCloseCallback"); });
  }
  void TearDown() override { steps = nullptr; }

  TestHost host;
  std::vector<std::string> log;
  RecordingDialog* dialog = nullptr;
};

TEST_F(DialogCycleTest, ShowAndCloseRunTheirStepsInOrderWithinTheCall) {
  // No frame is run here, so every step must finish inside Show itself. The callback comes before
  // the hook on the way in and after it on the way out, and Close follows the same pattern.
  dialog->Show();
  EXPECT_EQ(log, (std::vector<std::string>{"beforeShowCallback", "BeforeShow active=0", "AfterShow state=0",
                                           "afterShowCallback"}));
  EXPECT_TRUE(dialog->GetDialogActiveSelf());
  EXPECT_EQ(dialog->state(), UIDialog::IDLE);
  log.clear();
  dialog->Close();
  EXPECT_EQ(log, (std::vector<std::string>{"beforeCloseCallback", "BeforeClose", "AfterClose active=0",
                                           "afterCloseCallback"}));
  EXPECT_FALSE(dialog->GetDialogActiveSelf());
  EXPECT_EQ(dialog->state(), UIDialog::IDLE);
}

TEST_F(DialogCycleTest, ASecondCloseRunsTheStepsAgainButAPendingShowIsNotRepeated) {
  // Close does not check whether the dialog is open: the node is already inactive, and both calls
  // still run the hooks. Code in a close hook must therefore tolerate being run twice.
  dialog->Close();
  dialog->Close();
  EXPECT_EQ(std::count(log.begin(), log.end(), "BeforeClose"), 2);
  log.clear();
  // Passing false only sets the state and leaves its step for a later frame. Show then asks for a
  // state that is already set and returns without running anything.
  dialog->ChangeReadyState(UIDialog::READY, false);  // pending, not yet run
  dialog->Show();                                    // already READY: nothing
  EXPECT_TRUE(log.empty());
  EXPECT_FALSE(dialog->GetDialogActiveSelf());
  host.RunFrames(1);  // inactive dialogs get no frame step
  EXPECT_TRUE(log.empty());
  // Activating the node by hand lets the frame step reach the dialog, and a single frame is enough
  // to take it from READY to IDLE.
  dialog->node()->SetActive(true);
  host.RunFrames(1);  // the frame step finishes the pending show
  EXPECT_EQ(dialog->state(), UIDialog::IDLE);
  EXPECT_EQ(std::count(log.begin(), log.end(), "afterShowCallback"), 1);
}

TEST_F(DialogCycleTest, ChangeReadyStateWithUpdateRunsTheStepAndIgnoresTheSameState) {
  // The dialog is already IDLE, so the request is dropped even though the update flag is true.
  dialog->ChangeReadyState(UIDialog::IDLE, true);
  EXPECT_TRUE(log.empty());
  dialog->Show();
  log.clear();
  // HIDDEN switches the node off and goes back to IDLE without the close hooks or callbacks, so
  // work that depends on them needs Close instead.
  dialog->ChangeReadyState(UIDialog::HIDDEN, true);
  EXPECT_TRUE(log.empty());  // hiding runs no hooks
  EXPECT_FALSE(dialog->GetDialogActiveSelf());
  EXPECT_EQ(dialog->state(), UIDialog::IDLE);
}

TEST(ServicesDialogs, CreatePlacesTheTemplateUnderItsParent) {
  TestHost host;
  engine::Node* canvas = host.scene().CreateRoot("Canvas");
  auto* window = UIDialog::Create<VantorSDK::UIQuitWindow>(canvas);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->node()->parent(), canvas);
  EXPECT_EQ(window->node()->name, "UIQuitWindow");
  // The window keeps a scale of 1 under its parent, and a size delta of 0 means that its width
  // comes from its anchors alone.
  EXPECT_EQ(window->node()->localScale.x, 1);
  EXPECT_EQ(window->node()->rect.sizeDelta.x, 0);
  EXPECT_FALSE(window->GetDialogActiveSelf());
  // An unknown template name gives a null pointer and a log entry, so callers have to check the
  // result of Create.
  EXPECT_EQ(UIDialog::Create<VantorSDK::UIQuitWindow>(canvas, "NoSuchTemplate"), nullptr);
  EXPECT_GE(host.CountLog("NoSuchTemplate"), 1);
}

struct ConsentTest : ::testing::Test {
  TestHost host;
  // Reads the raw text from preferences, so the tests compare what was written and not what the
  // data object holds in memory.
  std::string Stored() { return engine::PlayerPrefs::Get().GetString("GDPRConfirm"); }
};

TEST_F(ConsentTest, TheRecordIsMadeWithBothMembersTrueAndSaved) {
  auto* data = VantorSDK::DataGDPRConfirm::Instance();
  EXPECT_TRUE(data->GetGDPRFirstShow());
  EXPECT_TRUE(data->GetGDPRAgreeState());
  // Nothing was stored beforehand, so this text also shows that first use creates the record and
  // does not wait for a choice.
  EXPECT_EQ(Stored(), R"({"firstShow":true,"agree":true})");
}

TEST_F(ConsentTest, ShowingTheDialogSavesFirstShowFalseAtOnce) {
  engine::Node* canvas = host.scene().CreateRoot("Canvas");
  auto* dialog = UIDialog::Create<VantorSDK::UIGDPRConfirmDialog>(canvas);
  ASSERT_NE(dialog, nullptr);
  dialog->Show();
  // Durable before any button: a second connection to the file sees it.
  auto reader = engine::Prefs::Open(host.dataDir());
  EXPECT_EQ(reader->GetString("GDPRConfirm"), R"({"firstShow":false,"agree":true})");
  host.Restart();
  EXPECT_FALSE(VantorSDK::DataGDPRConfirm::Instance()->GetGDPRFirstShow());
}

TEST_F(ConsentTest, DisagreeSavesTheChoiceClosesAndDestroysTheDialog) {
  engine::Node* canvas = host.scene().CreateRoot("Canvas");
  auto* dialog = UIDialog::Create<VantorSDK::UIGDPRConfirmDialog>(canvas);
  ASSERT_NE(dialog, nullptr);
  dialog->Show();
  // The click leads to the dialog's destruction, after which the raw pointer must not be used. The
  // Ref can still be tested, as it turns empty when its object is gone.
  engine::Ref<VantorSDK::UIGDPRConfirmDialog> ref(dialog);
  ASSERT_TRUE(host.Click("Canvas/UIGDPRConfirmDialog/Panel/BtnDisagree"));
  EXPECT_EQ(Stored(), R"({"firstShow":false,"agree":false})");
  // The choice is stored during the click, but the node is checked only after a frame, by which
  // time the destruction has been carried out.
  host.RunFrames(1);
  EXPECT_FALSE(ref);
  EXPECT_EQ(host.Find("Canvas/UIGDPRConfirmDialog"), nullptr);
}

TEST_F(ConsentTest, AGameSideWriteIsSeenOnTheNextLoad) {
  // The record is written past the data object, so the restart is needed to have it loaded from
  // preferences.
  engine::PlayerPrefs::Get().SetString("GDPRConfirm", R"({"firstShow":false,"agree":false})");
  engine::PlayerPrefs::Get().Save();
  host.Restart();
  EXPECT_FALSE(VantorSDK::DataGDPRConfirm::Instance()->GetGDPRAgreeState());
  EXPECT_FALSE(VantorSDK::DataGDPRConfirm::Instance()->GetGDPRFirstShow());
}

TEST(QuitWindow, WithTheGateClosedTheBackActionShowsTheQuitWindowAndExitSendsTheAppBack) {
  TestHost host;
  int sentBack = 0;
  // The hook replaces the real move to the background with a counter. It refers to a local
  // variable, so the bridge is reset before the test ends.
  engine::PhoneBridge::SetMoveTaskToBackHook([&] { ++sentBack; });
  engine::Node* canvas = host.scene().CreateRoot("Canvas");
  auto* sdk = VantorSDK::AdSdk::Instance();
  sdk->InitWidgets(canvas);
  sdk->ShowQuit();
  engine::Node* window = host.Find("Canvas/UIQuitWindow");
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(window->activeSelf());
  ASSERT_TRUE(host.Click("Canvas/UIQuitWindow/Panel/BtnExit"));
  EXPECT_EQ(sentBack, 1);
  // The window is only hidden, not destroyed as the consent dialog is, so the node pointer is
  // still valid here.
  EXPECT_FALSE(window->activeSelf());
  engine::PhoneBridge::Reset();
}

TEST(QuitWindow, StayOnlyCloses) {
  TestHost host;
  int sentBack = 0;
  engine::PhoneBridge::SetMoveTaskToBackHook([&] { ++sentBack; });
  engine::Node* canvas = host.scene().CreateRoot("Canvas");
  VantorSDK::AdSdk::Instance()->InitWidgets(canvas);
  VantorSDK::AdSdk::Instance()->ShowQuit();
  ASSERT_TRUE(host.Click("Canvas/UIQuitWindow/Panel/BtnCancel"));
  // The cancel button hides the window just as the exit button does; the count of 0 is what tells
  // the two apart.
  EXPECT_EQ(sentBack, 0);
  EXPECT_FALSE(host.Find("Canvas/UIQuitWindow")->activeSelf());
  engine::PhoneBridge::Reset();
}

}  // namespace
