#include <gtest/gtest.h>

#include <fstream>

#include "engine/platform/Paths.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldBinder.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Template.h"
#include "engine/scene/Tween.h"
#include "engine/scene/UIEvents.h"
#include "tests/support/TestHost.h"

using namespace engine;
using testing_support::TestHost;

namespace {

struct Panel : Component {
  ENGINE_COMPONENT(Panel, "TestPanel")
 public:
  Ref<Node> button;
  Ref<Node> title;
  std::vector<Ref<Tween>> anims;
  float speed = 1;
  std::string label = "default";
  // Filled in by Awake(), so it keeps the state of the references at that moment. Looking at the
  // references later could not show whether binding came first.
  bool awokeWithBindings = false;
  int played = 0;
  // Ties the names under "fields" in the JSON to members. A field that is absent or cannot be
  // bound leaves the member's default, which the faulty template test relies on for speed.
  void Bind(FieldBinder& b) override {
    b.Node("button", button);
    b.Node("title", title);
    b.Components("anims", anims);
    b.Value("speed", speed);
    b.Value("label", label);
  }
  void Awake() override { awokeWithBindings = button && title; }
  // Accepts only "OnPlay" and returns false for other names, so played counts exactly the events
  // meant for this panel.
  bool OnUIEvent(std::string_view name) override {
    if (name != "OnPlay") return false;
    ++played;
    return true;
  }
};

class TemplateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ComponentRegistry::Register<Panel>();
    dir = host.dataDir() / "res";
    std::filesystem::create_directories(dir / "Prefabs");
    Paths::SetResourcesDirOverride(dir);
    // The cache outlives a single test, so a template cached under the same name earlier could
    // otherwise be used in place of the file this test writes.
    Template::ClearCache();
  }
  // Undoes the override and drops the cached templates, so later tests in the same process do not
  // see this test's resources.
  void TearDown() override {
    Paths::SetResourcesDirOverride({});
    Template::ClearCache();
  }
  void Write(const std::string& name, const std::string& text) {
    // The stream is a temporary, so the file is flushed and closed when the statement ends and is
    // complete before it is loaded. The Prefabs directory must already exist, because ofstream
    // does not create directories.
    std::ofstream(dir / "Prefabs" / (name + ".json")) << text;
  }
  TestHost host;
  std::filesystem::path dir;
};

}  // namespace

// Field paths start at the panel's own node. "Body/BtnPlay/Label" reaches a child that comes from
// the nested template, so that template must be expanded before the fields are bound. "@Tween#0"
// and ".@Tween#1" pick the first and second Tween on the panel node itself, counting from zero.
TEST_F(TemplateTest, NestedTemplateWithBoundFieldsAndOverrides) {
  Write("PillButton", R"({"name":"PillButton","rect":{"size":[300,96]},
    "image":{"color":"#2e8b57","radius":48},"button":{"handler":"OnPlay"},
    "children":[{"name":"Label","text":{"text":"PLAY","size":40}}]})");
  Write("UIPanel", R"({"name":"UIPanel","rect":{"stretch":true},
    "components":[
      {"class":"Tween","fields":{"kind":"scale","from":[0,0],"to":[1,1],"duration":0.3,"delay":0.1}},
      {"class":"Tween","fields":{"kind":"alpha","from":[0],"to":[1],"duration":0.2}},
      {"class":"TestPanel","fields":{"button":"Body/BtnPlay","title":"Body/BtnPlay/Label",
        "anims":["@Tween#0",null,".@Tween#1"],"speed":2.5,"label":"hello"}}],
    "children":[{"name":"Body","children":[
      {"template":"PillButton","name":"BtnPlay","rect":{"pos":[0,-200]}}]}]})");

  Node* canvas = host.scene().CreateRoot("Canvas");
  Node* panelNode = Template::Instantiate("Prefabs/UIPanel", canvas);
  ASSERT_NE(panelNode, nullptr);
  auto* panel = panelNode->GetComponent<Panel>();
  ASSERT_NE(panel, nullptr);
  EXPECT_TRUE(panel->awokeWithBindings);  // fields are bound before Awake
  EXPECT_EQ(panel->button.get(), host.Find("Canvas/UIPanel/Body/BtnPlay"));
  EXPECT_EQ(panel->title->text->text, "PLAY");
  EXPECT_FLOAT_EQ(panel->speed, 2.5f);
  EXPECT_EQ(panel->label, "hello");
  // The null entry keeps its place as an empty reference. Were it dropped, the list would have two
  // entries and the alpha tween would move to index 1.
  ASSERT_EQ(panel->anims.size(), 3u);
  EXPECT_FLOAT_EQ(panel->anims[0]->duration, 0.3f);
  EXPECT_FLOAT_EQ(panel->anims[0]->delay, 0.1f);
  EXPECT_FALSE(panel->anims[1]);
  EXPECT_EQ(panel->anims[2]->kind, TweenKind::Alpha);
  // The override moved the nested button; its own look came from its template.
  Node* btn = panel->button.get();
  // The override gives only a position, and the size 300 from PillButton must survive it: rect
  // settings are merged, not replaced as a whole.
  EXPECT_FLOAT_EQ(btn->rect.anchoredPosition.y, -200);
  EXPECT_FLOAT_EQ(btn->Size().x, 300);
  EXPECT_FLOAT_EQ(btn->image->cornerRadius, 48);
  EXPECT_FLOAT_EQ(panelNode->Size().y, 1280);  // stretched over the canvas-sized parent

  // The handler name goes up to the panel.
  EXPECT_TRUE(host.Click("Canvas/UIPanel/Body/BtnPlay"));
  EXPECT_EQ(panel->played, 1);
}

TEST_F(TemplateTest, BadTemplatesGiveErrorsNotCrashes) {
  Write("Broken", "{ not json");
  Write("Dangling",
        R"({"name":"D","components":[{"class":"TestPanel","fields":{"button":"Nope","speed":"fast"}},
    {"class":"NoSuchClass"}],"children":[{"template":"Missing"}]})");
  Write("Loop", R"({"name":"L","children":[{"template":"Loop"}]})");
  Node* canvas = host.scene().CreateRoot("Canvas");
  EXPECT_EQ(Template::Instantiate("Prefabs/Broken", canvas), nullptr);
  EXPECT_EQ(Template::Instantiate("Prefabs/Absent", canvas), nullptr);
  EXPECT_EQ(Template::Instantiate("../secrets", canvas), nullptr);
  Node* d = Template::Instantiate("Prefabs/Dangling", canvas);
  ASSERT_NE(d, nullptr);
  EXPECT_FALSE(d->GetComponent<Panel>()->button);
  EXPECT_FLOAT_EQ(d->GetComponent<Panel>()->speed, 1.0f);
  EXPECT_NE(Template::Instantiate("Prefabs/Loop", canvas), nullptr);
  EXPECT_EQ(host.CountLog("template Prefabs/Broken", LogLevel::Error) +
                host.CountLog("'Prefabs/Broken' is not valid JSON"),
            1);
  EXPECT_EQ(host.CountLog("has no node at 'Nope'", LogLevel::Error), 1);
  EXPECT_EQ(host.CountLog("field 'speed'", LogLevel::Error), 1);
  EXPECT_EQ(host.CountLog("unknown component class 'NoSuchClass'", LogLevel::Error), 1);
  EXPECT_EQ(host.CountLog("template not found: 'Prefabs/Missing'", LogLevel::Error), 1);
  EXPECT_EQ(host.CountLog("nest too deep", LogLevel::Error), 1);
}

TEST_F(TemplateTest, ClickRefusesHiddenNodesAndTogglesFlip) {
  Write("Opts", R"({"name":"Opts","children":[
    {"name":"Sound","toggle":{"isOn":true}},
    {"name":"Hidden","active":false,"button":{"handler":"X"}}]})");
  Node* canvas = host.scene().CreateRoot("Canvas");
  ASSERT_NE(Template::Instantiate("Prefabs/Opts", canvas), nullptr);
  EXPECT_FALSE(host.Click("Canvas/Opts/Hidden"));
  EXPECT_NE(host.lastError.find("not active"), std::string::npos);
  EXPECT_FALSE(host.Click("Canvas/Opts/Nothing"));
  // Starts as true, so the last check passes only if the callback ran and was given false.
  bool reported = true;
  host.Find("Canvas/Opts/Sound")->toggle->onValueChanged = [&](bool on) { reported = on; };
  EXPECT_TRUE(host.Click("Canvas/Opts/Sound"));
  EXPECT_FALSE(host.Find("Canvas/Opts/Sound")->toggle->isOn);
  EXPECT_FALSE(reported);
}
