/*
 * Runs small node trees through the scene runtime one frame at a time and checks what happens and
 * when. Most tests attach a component that appends each callback to a shared text log, then
 * compare the whole log, so a missing, extra or misplaced call fails the test. The host advances
 * time only when asked, which lets a test separate what happens inside a call from what waits for
 * the next frame. The later tests cover sibling order, reparenting, searches by type and the
 * switch from one loaded scene to another.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Runtime.h"
#include "tests/support/TestHost.h"

using namespace engine;
using testing_support::TestHost;

namespace {

// Records each lifecycle callback as "tag:callback", for example "a:Awake". It borrows the log and
// does not own it.
struct Hooks : Component {
  ENGINE_COMPONENT(Hooks, "Hooks")
 public:
  std::vector<std::string>* log = nullptr;
  std::string tag;
  void Add(const char* what) {
    // A component attached without a log stays silent instead of failing.
    if (log) log->push_back(tag + ":" + what);
  }
  void Awake() override { Add("Awake"); }
  void OnEnable() override { Add("OnEnable"); }
  void Start() override { Add("Start"); }
  void Update() override { Add("Update"); }
  void LateUpdate() override { Add("LateUpdate"); }
  void OnDisable() override { Add("OnDisable"); }
  void OnDestroy() override { Add("OnDestroy"); }
};

// The node takes ownership of the component; the returned pointer is only borrowed and is valid
// until the component or its node is destroyed.
Hooks* AddHooks(Node* n, std::vector<std::string>& log, std::string tag) {
  // Set the log before the component is attached, so Awake is recorded.
  auto owned = std::make_unique<Hooks>();
  owned->log = &log;
  owned->tag = std::move(tag);
  // Taken before the move, because owned is empty afterwards.
  Hooks* raw = owned.get();
  n->AttachComponent(std::move(owned));
  return raw;
}

}  // namespace

TEST(Scene, HooksRunInFrameOrder) {
  std::vector<std::string> log;  // outlives the host, whose teardown still calls the hooks
  TestHost host;
  Node* n = host.scene().CreateRoot("N");
  AddHooks(n, log, "a");
  // On an active node, Awake and OnEnable run inside the attach itself. Start is not there yet, as
  // it waits for the first frame.
  EXPECT_EQ(log, (std::vector<std::string>{"a:Awake", "a:OnEnable"}));
  host.RunFrames(1);
  EXPECT_EQ(log, (std::vector<std::string>{"a:Awake", "a:OnEnable", "a:Start", "a:Update", "a:LateUpdate"}));
  log.clear();
  // Both switches call their hook at once, with no frame in between, and neither Awake nor Start
  // runs a second time.
  n->SetActive(false);
  n->SetActive(true);
  EXPECT_EQ(log, (std::vector<std::string>{"a:OnDisable", "a:OnEnable"}));
}

TEST(Scene, ComponentOnAnInactiveNodeWakesWhenActivated) {
  std::vector<std::string> log;  // outlives the host, whose teardown still calls the hooks
  TestHost host;
  Node* parent = host.scene().CreateRoot("P");
  parent->SetActive(false);
  // The child is not switched off itself. The inactive parent alone is enough to hold back its
  // Awake.
  AddHooks(parent->AddChild("C"), log, "c");
  host.RunFrames(1);
  EXPECT_TRUE(log.empty());
  parent->SetActive(true);
  // The held-back hooks run inside SetActive. No frame follows, so Start is still pending.
  EXPECT_EQ(log, (std::vector<std::string>{"c:Awake", "c:OnEnable"}));
}

TEST(Scene, DestroyIsDeferredAndRefsReadAbsentAfterwards) {
  std::vector<std::string> log;  // outlives the host, whose teardown still calls the hooks
  TestHost host;
  Node* root = host.scene().CreateRoot("Root");
  Node* child = root->AddChild("Child");
  Hooks* hooks = AddHooks(child, log, "c");
  Ref<Node> nodeRef(child);
  Ref<Hooks> compRef(hooks);
  host.RunFrames(1);
  // Drops the entries of the first frame, so the final comparison shows only what the destruction
  // causes.
  log.clear();

  child->Destroy();
  // Still there for the rest of the frame, but no longer found or updated.
  EXPECT_TRUE(nodeRef);
  EXPECT_TRUE(compRef);
  // The path lookup still returns the node here; the same call gives null once a frame has run.
  EXPECT_EQ(host.Find("Root/Child"), child);
  host.RunFrames(1);
  EXPECT_FALSE(nodeRef);
  EXPECT_FALSE(compRef);
  EXPECT_EQ(nodeRef.get(), nullptr);
  EXPECT_EQ(host.Find("Root/Child"), nullptr);
  EXPECT_EQ(root->childCount(), 0u);
  // There is no "c:Update", although a whole frame ran after Destroy: a node marked for
  // destruction gets no more frame callbacks, only its two closing hooks.
  EXPECT_EQ(log, (std::vector<std::string>{"c:OnDisable", "c:OnDestroy"}));
}

TEST(Scene, DestroyDuringUpdateSkipsLaterCallbacksOfTheFrame) {
  std::vector<std::string> log;  // outlives the host, whose teardown still calls the hooks
  TestHost host;
  Node* a = host.scene().CreateRoot("A");
  Node* b = host.scene().CreateRoot("B");
  // Only Update reads victim, so setting it right after AddComponent is early enough, provided no
  // frame runs first.
  struct Killer : Component {
    Node* victim;
    void Update() override { victim->Destroy(); }
  };
  a->AddComponent<Killer>()->victim = b;
  AddHooks(b, log, "b");
  host.RunFrames(1);
  // A was created first and updates first, so B is marked before its own turn and gets neither
  // Start nor Update. Its closing hooks still run within the same frame.
  EXPECT_EQ(log, (std::vector<std::string>{"b:Awake", "b:OnEnable", "b:OnDisable", "b:OnDestroy"}));
}

TEST(Scene, SiblingOrderAndReparentKeepingWorldPlacement) {
  TestHost host;
  Node* root = host.scene().CreateRoot("Root");
  root->rect.sizeDelta = {720, 1280};
  root->rect.anchoredPosition = {360, 640, 0};
  root->rect.anchorMin = root->rect.anchorMax = {0, 0};
  Node* a = root->AddChild("A");
  Node* b = root->AddChild("B");
  Node* c = root->AddChild("C");
  // The order goes from A, B, C to B, C, A, so A ends at index 2.
  a->SetAsLastSibling();
  EXPECT_EQ(root->child(0), b);
  EXPECT_EQ(root->child(2), a);
  EXPECT_EQ(a->GetSiblingIndex(), 2);

  b->SetLocalPosition({100, 50, 0});
  b->localScale = {2, 2};
  c->SetLocalPosition({-30, 10, 0});
  // Must be read before the reparenting, as it is the reference for the checks below.
  Vec3 world = c->WorldPosition();
  c->SetParent(b, true);
  EXPECT_EQ(c->parent(), b);
  EXPECT_NEAR(c->WorldPosition().x, world.x, 1e-3);
  EXPECT_NEAR(c->WorldPosition().y, world.y, 1e-3);
  // The new parent is scaled by 2, so the child's own scale has to halve to look the same in the
  // world.
  EXPECT_NEAR(c->localScale.x, 0.5f, 1e-6);
  // The offset from B is -30 - 100 = -130, and dividing by B's scale of 2 gives a local x of -65.
  EXPECT_NEAR(c->localPosition().x, (-30 - 100) / 2.0f, 1e-3);

  // A node cannot move into its own subtree.
  b->SetParent(c);
  // C is already a child of B, so accepting the move would close a loop. The call leaves the tree
  // unchanged.
  EXPECT_EQ(b->parent(), root);
}

TEST(Scene, FindObjectsOfTypeSeesActiveObjectsOfBothScenes) {
  std::vector<std::string> log;  // outlives the host, whose teardown still calls the hooks
  TestHost host;
  AddHooks(host.scene().CreateRoot("A"), log, "a");
  Node* kept = host.scene().CreateRoot("Kept");
  AddHooks(kept, log, "k");
  host.runtime().scenes().DontDestroyOnLoad(kept);
  Node* off = host.scene().CreateRoot("Off");
  AddHooks(off, log, "o");
  off->SetActive(false);
  // By default inactive nodes are left out, so "a" and "k" count and "o" does not. Passing true
  // adds "o". The kept node counts in both searches although it has moved to the other scene.
  EXPECT_EQ(host.runtime().scenes().FindObjectsOfType<Hooks>().size(), 2u);
  EXPECT_EQ(host.runtime().scenes().FindObjectsOfType<Hooks>(true).size(), 3u);
}

TEST(SceneManager, AsyncLoadHoldsAtNinetyPercentUntilActivationIsAllowed) {
  std::vector<std::string> log;  // outlives the host, whose teardown still calls the hooks
  TestHost host;
  auto& sm = host.runtime().scenes();
  Node* kept = host.scene().CreateRoot("Bootstrap");
  sm.DontDestroyOnLoad(kept);
  AddHooks(host.scene().CreateRoot("Old"), log, "old");
  // The builder runs at activation, not here: "main:Awake" comes last in the log, after the old
  // scene is gone.
  sm.Register("MainScene", [&](Scene& s) { AddHooks(s.CreateRoot("Main"), log, "main"); });

  auto op = sm.LoadSceneAsync("MainScene");
  // Set before any frame runs, so the load cannot complete during the loop.
  op->allowSceneActivation = false;
  std::vector<float> seen;
  for (int i = 0; i < 10; ++i) {
    host.RunFrames(1);
    seen.push_back(op->progress);
  }
  EXPECT_FALSE(op->isDone);
  // While activation is held back, progress stops at 0.9 and the old scene stays in place.
  EXPECT_FLOAT_EQ(seen.back(), 0.9f);
  EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
  EXPECT_NE(host.Find("Old"), nullptr);

  op->allowSceneActivation = true;
  host.RunFrames(1);
  EXPECT_TRUE(op->isDone);
  EXPECT_FLOAT_EQ(op->progress, 1.0f);
  EXPECT_EQ(host.Find("Old"), nullptr);
  EXPECT_NE(host.Find("Main"), nullptr);
  EXPECT_NE(host.Find("Bootstrap"), nullptr);  // kept alive
  EXPECT_EQ(sm.active().name(), "MainScene");
  // The old scene shows eleven Update and LateUpdate pairs: ten from the loop and one from the
  // frame that activates the new scene, which still updates the old one before tearing it down.
  // The new scene only reaches OnEnable; its Start is left for the next frame.
  EXPECT_EQ(log, (std::vector<std::string>{
                     "old:Awake",      "old:OnEnable",   "old:Start",      "old:Update",     "old:LateUpdate",
                     "old:Update",     "old:LateUpdate", "old:Update",     "old:LateUpdate", "old:Update",
                     "old:LateUpdate", "old:Update",     "old:LateUpdate", "old:Update",     "old:LateUpdate",
                     "old:Update",     "old:LateUpdate", "old:Update",     "old:LateUpdate", "old:Update",
                     "old:LateUpdate", "old:Update",     "old:LateUpdate", "old:Update",     "old:LateUpdate",
                     "old:OnDisable",  "old:OnDestroy",  "main:Awake",     "main:OnEnable"}));
}

TEST(SceneManager, UnknownSceneFailsWithAnErrorLine) {
  TestHost host;
  auto op = host.runtime().scenes().LoadSceneAsync("Nowhere");
  // A failed load is done at once, without a frame, so isDone alone does not tell success from
  // failure.
  EXPECT_TRUE(op->isDone);
  EXPECT_EQ(host.CountLog("Scene 'Nowhere' couldn't be loaded", LogLevel::Error), 1);
}
