// Making dialogs from templates, and the named-callback table of every dialog.
#include <fstream>

#include "engine/platform/Paths.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Template.h"
#include "game/ui/RegisterUIComponents.h"
#include "tests/game/DialogTestSupport.h"

using namespace dialog_test;

namespace {

// Gives each test its own template directory below the host's data directory. Tests write their
// JSON there before calling Create, so the templates shipped with the game play no part.
class DialogCreate : public DialogFixture {
 protected:
  void SetUp() override {
    RegisterUIComponents();
    engine::ComponentRegistry::Register<RecFloat>();
    dir = host.dataDir() / "res";
    std::filesystem::create_directories(dir / "Prefabs");
    engine::Paths::SetResourcesDirOverride(dir);
    // Two tests write different content under the name RecFloat, so a template cached by one must
    // not reach the other.
    engine::Template::ClearCache();
  }
  // The override and the cache are static state that outlives the fixture, so both are reset for
  // the tests that follow.
  void TearDown() override {
    engine::Paths::SetResourcesDirOverride({});
    engine::Template::ClearCache();
  }
  void Write(const std::string& name, const std::string& text) {
    std::ofstream(dir / "Prefabs" / (name + ".json")) << text;
  }
  std::filesystem::path dir;
};

// Position, size and scale are all set to unusual values so that a test can see Create replace
// them. The null in anims stands beside a real reference to check that an empty entry survives
// loading.
const char* kFloatTemplate = R"({"name":"%s","rect":{"stretch":true,"pos":[40,-60],"size":[-100,-200]},
  "scale":[0.5,0.5],
  "children":[{"name":"Panel","components":[{"class":"Tween","fields":{"kind":"scale","duration":0.2}}]}],
  "components":[{"class":"RecFloat","fields":{"anims":["Panel@Tween",null]}}]})";

// Replaces the first %s only. The pattern must contain one: otherwise find returns npos and
// replace throws std::out_of_range.
std::string Named(const char* pattern, const std::string& name) {
  std::string s = pattern;
  s.replace(s.find("%s"), 2, name);
  return s;
}

}  // namespace

TEST_F(DialogCreate, AnEmptyNameLoadsTheTemplateNamedAfterTheClass) {
  Write("RecFloat", Named(kFloatTemplate, "FromClassName"));
  Write("UITipGetGift", Named(kFloatTemplate, "FromGivenName"));
  for (const std::string name : {"", "UITipGetGift"}) {
    RecFloat* d = UIDialog::Create<RecFloat>(canvas, name);
    ASSERT_NE(d, nullptr) << name;
    engine::Node* n = d->node();
    EXPECT_EQ(n->name, name.empty() ? "FromClassName" : "FromGivenName");
    EXPECT_EQ(n->parent(), canvas);
    // The template says position 40, -60, scale 0.5 and size -100, -200; Create has to override
    // all of them.
    EXPECT_EQ(n->localPosition(), (engine::Vec3{0, 0, 0}));
    EXPECT_EQ(n->localScale, (engine::Vec2{1, 1}));
    EXPECT_EQ(n->rect.sizeDelta, (engine::Vec2{0, 0}));
    EXPECT_EQ(n->Size(), (engine::Vec2{720, 1280}));  // a stretched dialog now covers its parent
    ASSERT_EQ(d->anims.size(), 2u);
    EXPECT_TRUE(d->anims[0]);
    EXPECT_FALSE(d->anims[1]);
  }
}

TEST_F(DialogCreate, MissingTemplatesAndTemplatesWithoutTheClassGiveNull) {
  // This template loads, but its component is a UIDialog, so the request for a RecFloat fails
  // later than the one for the absent file.
  Write("PlainPanel", R"({"name":"PlainPanel","components":[{"class":"UIDialog"}]})");
  EXPECT_EQ(UIDialog::Create<RecFloat>(canvas, "Absent"), nullptr);
  EXPECT_EQ(host.CountLog("Prefabs/Absent", engine::LogLevel::Error), 1);
  EXPECT_EQ(UIDialog::Create<RecFloat>(canvas, "PlainPanel"), nullptr);
  EXPECT_EQ(host.CountLog("has no RecFloat", engine::LogLevel::Error), 1);
  host.RunFrames(1);
  EXPECT_EQ(canvas->Find("PlainPanel"), nullptr);  // the unusable instance was removed
  // The same template works for the class it does hold, so the null above came from the class and
  // not from the file.
  EXPECT_NE(UIDialog::Create<UIDialog>(canvas, "PlainPanel"), nullptr);
}

TEST_F(DialogCreate, CreatedFloatShowsOverTheTopDialogAndIsGoneAfterItsClose) {
  Write("RecFloat", Named(kFloatTemplate, "Gift"));
  RecDialog* home = Make("Home");
  home->Show(false);
  // A Ref can be tested after the object is destroyed, where a raw pointer would dangle.
  engine::Ref<RecFloat> gift(UIDialog::Create<RecFloat>(canvas));
  ASSERT_TRUE(gift);
  // This float comes from Create and not from Make, so the journal and the label that prefixes its
  // events are set by hand.
  gift->journal = &journal;
  gift->label = "Gift";
  gift->Show(true);
  EXPECT_EQ(gift->floatParentDialog.get(), home);
  host.RunFrames(30);
  gift->Close(true);
  ASSERT_TRUE(RunUntilEvent("Gift.AfterClose"));
  host.RunFrames(1);
  EXPECT_FALSE(gift);  // the screen controller makes a new one only when its reference reads as absent
  EXPECT_EQ(canvas->Find("Gift"), nullptr);
}

TEST_F(DialogFixture, ListenersAreRegisteredWithTheMessengerAndClearedWithTheObject) {
  auto& messenger = host.runtime().messenger();
  RecDialog* d = Make("Home");
  int hints = 0, other = 0;
  EXPECT_TRUE(d->AddListener("UPDATE_HINTS", [&] { ++hints; }));
  EXPECT_TRUE(d->AddListener("OTHER", [&] { ++other; }));
  // A second listener under a taken name is refused and the first one stays. Had it replaced the
  // first, the broadcast below would leave hints at 100 instead of 1.
  EXPECT_FALSE(d->AddListener("UPDATE_HINTS", [&] { hints += 100; }));
  EXPECT_EQ(host.CountLog("'UPDATE_HINTS' already exists", engine::LogLevel::Error), 1);
  EXPECT_EQ(messenger.ListenerCount("UPDATE_HINTS"), 1u);
  messenger.Broadcast("UPDATE_HINTS");
  EXPECT_EQ(hints, 1);

  d->RemoveListener("UPDATE_HINTS");
  d->RemoveListener("NOT_THERE");
  EXPECT_FALSE(d->HasListener("UPDATE_HINTS"));
  messenger.Broadcast("UPDATE_HINTS");
  EXPECT_EQ(hints, 1);
  EXPECT_EQ(messenger.ListenerCount("OTHER"), 1u);

  // A removed name can be registered again. This also leaves two names in place, so the
  // destruction below has to clear both.
  d->AddListener("UPDATE_HINTS", [&] { ++hints; });
  d->node()->Destroy();
  host.RunFrames(1);
  EXPECT_EQ(messenger.ListenerCount("UPDATE_HINTS"), 0u);
  EXPECT_EQ(messenger.ListenerCount("OTHER"), 0u);
  messenger.Broadcast("OTHER");
  EXPECT_EQ(other, 0);
}
