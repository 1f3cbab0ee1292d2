#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/platform/PhoneBridge.h"
#include "engine/store/PlayerPrefs.h"
#include "services/ads/DevToolkit.h"
#include "services/ads/DevToolkitInput.h"
#include "tests/support/TestHost.h"

using testing_support::TestHost;
using VantorSDK::DevToolkit;
using VantorSDK::DevToolkitInput;

namespace {

constexpr const char* kPanel = "Canvas/DevToolkit/Panel";
constexpr const char* kForTest = "Canvas/DevToolkit/Panel/ForTestRow/TgForTest";
constexpr const char* kBidding = "Canvas/DevToolkit/Panel/BiddingRow/TgAdmobBidding";
constexpr const char* kHash = "Canvas/DevToolkit/Panel/HashRow/InputHash";

struct DevToolkitTest : ::testing::Test {
  engine::Prefs& prefs() { return engine::PlayerPrefs::Get(); }
  DevToolkit* Open() { return DevToolkit::Show(canvas); }
  // A missing node or toggle also gives false; the table rows that expect true are what prove the
  // path resolves.
  bool IsOn(const char* path) {
    engine::Node* n = host.Find(path);
    return n && n->toggle && n->toggle->isOn;
  }
  // What the toggle shows: its "On" graphic.
  bool ShowsOn(const char* path) {
    engine::Node* on = host.Find(std::string(path) + "/On");
    return on && on->activeSelf();
  }
  DevToolkitInput* Input() {
    engine::Node* n = host.Find(kHash);
    return n ? n->GetComponent<DevToolkitInput>() : nullptr;
  }
  // Hooks are static and outlive a test. The clear test's hook holds a reference to a local
  // counter, so it must be dropped here.
  void TearDown() override { engine::PhoneBridge::Reset(); }

  // Declared before canvas, whose initializer already calls host.scene().
  TestHost host;
  engine::Node* canvas = host.scene().CreateRoot("Canvas");
};

TEST_F(DevToolkitTest, TheTogglesAndTheInputShowTheStoredSwitches) {
  // An empty optional leaves the key unwritten, which differs from storing 0 or an empty text. The
  // last row stores 2 and -1 to show that a nonzero number is not enough.
  struct Case {
    const char* name;
    std::optional<int> testAd, bidding;
    std::optional<std::string> hash;
    bool forTestOn, biddingOn;
    const char* shownHash;
  } cases[] = {
      {"nothing stored", {}, {}, {}, false, false, ""},
      {"test mode on", 1, 0, "0123abcd", true, false, "0123abcd"},
      {"bidding on", 0, 1, {}, false, true, ""},
      {"both on", 1, 1, "x", true, true, "x"},
      {"only 1 means on", 2, -1, "", false, false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // One host serves all rows: without this the hash "0123abcd" of the second row would still
    // show in the third, which expects an empty input.
    prefs().DeleteAll();
    if (c.testAd) prefs().SetInt("testAd", *c.testAd);
    if (c.bidding) prefs().SetInt("testAdmobBidding", *c.bidding);
    if (c.hash) prefs().SetString("testDeviceHash", *c.hash);
    DevToolkit* panel = Open();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(IsOn(kForTest), c.forTestOn);
    EXPECT_EQ(ShowsOn(kForTest), c.forTestOn);
    EXPECT_EQ(IsOn(kBidding), c.biddingOn);
    EXPECT_EQ(ShowsOn(kBidding), c.biddingOn);
    ASSERT_NE(Input(), nullptr);
    EXPECT_EQ(Input()->text(), c.shownHash);
    // Show reuses an existing panel, so the old one must be gone before the next row for its
    // values to be read.
    panel->node()->Destroy();
    host.RunFrames(1);
  }
}

TEST_F(DevToolkitTest, ATextValueUnderATestKeyReadsAsOff) {
  prefs().SetString("testAd", "1");  // not the plain integer the switch is
  Open();
  // The same 1 stored with SetInt turns this toggle on in the table above, so the stored kind
  // counts as well as the digit.
  EXPECT_FALSE(IsOn(kForTest));
}

TEST_F(DevToolkitTest, CommitStoresOneOrZeroAndTheHashOnlyWhenNotEmptyThenHides) {
  struct Case {
    const char* name;
    bool tapForTest, tapBidding;
    std::string typed;
    int testAd, bidding;
    std::string hash;
  } cases[] = {
      {"both tapped on, a hash typed", true, true, "abc123", 1, 1, "abc123"},
      {"left off, nothing typed: the stored hash stays", false, false, "", 0, 0, "kept"},
      {"one on", true, false, "", 1, 0, "kept"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    prefs().DeleteAll();
    prefs().SetString("testDeviceHash", "kept");
    prefs().Save();
    Open();
    if (c.tapForTest) {
      ASSERT_TRUE(host.Click(kForTest)) << host.lastError;
    }
    if (c.tapBidding) {
      ASSERT_TRUE(host.Click(kBidding)) << host.lastError;
    }
    Input()->SetText("");
    if (!c.typed.empty()) Input()->SetText(c.typed);
    ASSERT_TRUE(host.Click(std::string(kPanel) + "/BtnCommit")) << host.lastError;
    EXPECT_FALSE(host.Find("Canvas/DevToolkit")->activeSelf()) << "the panel hides";

    host.Restart();  // read back from the file: the commit was saved
    EXPECT_EQ(prefs().Find("testAd"),
              (engine::PrefValue{engine::PrefKind::Int, std::to_string(c.testAd), c.testAd}));
    EXPECT_EQ(prefs().Find("testAdmobBidding"),
              (engine::PrefValue{engine::PrefKind::Int, std::to_string(c.bidding), c.bidding}));
    EXPECT_EQ(prefs().GetString("testDeviceHash"), c.hash);
    canvas = host.scene().CreateRoot("Canvas");
  }
}

TEST_F(DevToolkitTest, ShowingAgainReusesTheOnePanelAndReadsNothingNew) {
  DevToolkit* first = Open();
  ASSERT_TRUE(host.Click(std::string(kPanel) + "/BtnCommit"));
  DevToolkit* again = Open();
  EXPECT_EQ(again, first);
  EXPECT_TRUE(host.Find("Canvas/DevToolkit")->activeSelf());
  std::vector<DevToolkit*> panels;
  // Counting in the tree catches a second panel that the equal pointers above would not reveal.
  canvas->GetComponentsInChildren<DevToolkit>(panels, true);
  EXPECT_EQ(panels.size(), 1u);
}

TEST_F(DevToolkitTest, ClearDeletesEverySavedKeyAndAsksTheAppToQuit) {
  int quits = 0;
  engine::PhoneBridge::SetQuitHook([&] { ++quits; });
  prefs().SetString("DataGameUserSave", R"({"hints":7})");
  prefs().SetString("DataSettingSave", R"({"sound":false,"music":true})");
  prefs().SetInt("testAd", 1);
  // Puts the keys in the file first; otherwise the check after the restart would pass even if the
  // clearing touched only memory.
  prefs().Save();
  Open();
  ASSERT_TRUE(host.Click(std::string(kPanel) + "/BtnClear")) << host.lastError;
  EXPECT_EQ(quits, 1);
  EXPECT_TRUE(prefs().Keys().empty());
  host.Restart();  // the deletion reached the file, not only the memory
  EXPECT_TRUE(prefs().Keys().empty());
}

TEST_F(DevToolkitTest, WithoutAFrontEndTheQuitRequestIsOnlyLogged) {
  Open();
  host.ClearLogs();
  ASSERT_TRUE(host.Click(std::string(kPanel) + "/BtnClear"));
  EXPECT_EQ(host.CountLog("quit requested: no frame loop to end"), 1);
}

TEST_F(DevToolkitTest, WithoutACanvasThereIsNoPanelAndAClearError) {
  EXPECT_EQ(DevToolkit::Show(nullptr), nullptr);
  EXPECT_EQ(host.CountLog("DevToolkit: no canvas to show the panel on", engine::LogLevel::Error), 1);
}

// Each step starts from the text the one before left, so the order matters: "abé" less one
// character is "ab", and erasing five from that stops at empty.
TEST(DevToolkitInput, TypedTextAndBackspacesEditTheFocusedInputOnly) {
  TestHost host;
  engine::Node* canvas = host.scene().CreateRoot("Canvas");
  ASSERT_NE(DevToolkit::Show(canvas), nullptr);
  DevToolkitInput* input = host.Find(kHash)->GetComponent<DevToolkitInput>();
  engine::Node* label = host.Find(std::string(kHash) + "/Text");
  // Sets both input fields each time, so nothing from an earlier step is applied again, then runs
  // the frame in which the input reads them.
  auto type = [&](const std::string& text, int erase) {
    host.runtime().input().typedText = text;
    host.runtime().input().erasedChars = erase;
    host.RunFrames(1);
  };
  EXPECT_EQ(label->text->text, "tap and type a device id") << "the placeholder while empty";
  type("ignored", 0);
  EXPECT_EQ(input->text(), "") << "not focused yet";

  ASSERT_TRUE(host.Click(kHash));
  type("ab\xC3\xA9", 0);  // "abé"
  EXPECT_EQ(input->text(), "ab\xC3\xA9");
  EXPECT_EQ(label->text->text, "ab\xC3\xA9|") << "the caret while focused";
  type("", 1);
  EXPECT_EQ(input->text(), "ab") << "one character, both of its bytes";
  type("", 5);
  EXPECT_EQ(input->text(), "");
  type("x\ty\n", 0);
  EXPECT_EQ(input->text(), "xy") << "control characters are dropped";
  // Text set by code obeys the same limit as typed text. The input is still focused, so the
  // shortened label below ends with the caret.
  input->SetText(std::string(200, 'h'));
  EXPECT_EQ(input->text().size(), DevToolkitInput::kMaxLength);
  EXPECT_EQ(label->text->text, "\u2026" + std::string(DevToolkitInput::kShownChars, 'h') + "|")
      << "the box shows the end of a long text";
}

}  // namespace
