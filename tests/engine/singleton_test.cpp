/*
 * Checks how a singleton's Instance() picks its object: one it already knows, one found in the
 * scene, or a new one made on a node of its own. The tests follow that choice through the log
 * lines it writes as well as through the returned pointer. They also cover a request made from
 * inside the creation, two candidates at once, and requests after the object was destroyed.
 */
#include <gtest/gtest.h>

#include "engine/scene/Singleton.h"
#include "tests/support/TestHost.h"

using testing_support::TestHost;

namespace {

// Counts its Awake calls, so a second creation or a repeated wake-up would show.
class Manager : public engine::Singleton<Manager> {
  ENGINE_COMPONENT(Manager, "Manager")
 public:
  int awakes = 0;
  void Awake() override { ++awakes; }
};

// Asks for its own instance while being made, as the mode store does.
class SelfAsking : public engine::Singleton<SelfAsking> {
  ENGINE_COMPONENT(SelfAsking, "VantorSDK.SelfAsking")
 public:
  SelfAsking* seenInAwake = nullptr;
  // Runs while the outer Instance() call has not returned yet, so the request is nested inside the
  // creation.
  void Awake() override { seenInAwake = Instance(); }
};

}  // namespace

TEST(Singleton, FirstRequestMakesAHolderThatSurvivesSceneChanges) {
  TestHost host;
  Manager* m = Manager::Instance();
  ASSERT_NE(m, nullptr);
  // Awake has already run by the time the first request returns.
  EXPECT_EQ(m->awakes, 1);
  EXPECT_EQ(m->node()->name, "(singleton) Manager");
  // The holder lives in the keep-alive scene, which is why loading "Next" further down does not
  // destroy it.
  EXPECT_EQ(m->node()->scene(), &host.runtime().scenes().keepAlive());
  EXPECT_EQ(
      host.CountLog("[Singleton] An instance of Manager is needed in the scene, so '(singleton) Manager",
                    engine::LogLevel::Info),
      1);

  host.ClearLogs();
  EXPECT_EQ(Manager::Instance(), m);
  // An empty log shows that the second request neither searched nor created anything.
  EXPECT_TRUE(host.logs().empty());

  host.runtime().scenes().Register("Next", [](engine::Scene&) {});
  host.runtime().scenes().LoadScene("Next");
  host.RunFrames(1);
  EXPECT_EQ(Manager::Instance(), m);
  EXPECT_EQ(m->awakes, 1);
}

TEST(Singleton, NestedRequestDuringCreationReturnsTheInstanceUnderConstruction) {
  TestHost host;
  SelfAsking* s = SelfAsking::Instance();
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->seenInAwake, s);
  EXPECT_EQ(host.runtime().scenes().FindObjectsOfType<SelfAsking>().size(), 1u);
  // The nested request finds the object while its node still has the default name. The
  // "(singleton)" name checked below is given only afterwards.
  EXPECT_EQ(host.CountLog("[Singleton] Using instance already created: New Game Object"), 1);
  EXPECT_EQ(s->node()->name, "(singleton) VantorSDK.SelfAsking");
}

TEST(Singleton, AnObjectAlreadyInTheSceneIsUsedAndTwoAreAnError) {
  TestHost host;
  Manager* placed = host.scene().CreateRoot("Placed")->AddComponent<Manager>();
  EXPECT_EQ(Manager::Instance(), placed);
  EXPECT_EQ(host.CountLog("[Singleton] Using instance already created: Placed"), 1);

  // Forgets the remembered instance. Without this the next request would return it straight away
  // and the second object would go unnoticed.
  engine::SingletonRegistry::ResetAll();
  host.scene().CreateRoot("Second")->AddComponent<Manager>();
  // With two candidates the error is logged, but the caller still gets the first one rather than
  // null.
  EXPECT_EQ(Manager::Instance(), placed);
  EXPECT_EQ(
      host.CountLog("[Singleton] Something went really wrong  - there should never be more than 1 singleton! "
                    "Reopenning the scene might fix it.",
                    engine::LogLevel::Error),
      1);
}

TEST(Singleton, AfterTheHolderIsDestroyedInstanceIsAbsentWithAWarningEachTime) {
  TestHost host;
  Manager* m = Manager::Instance();
  m->node()->Destroy();
  host.RunFrames(1);
  // Removes the creation messages, so the count below covers only the two requests that follow.
  host.ClearLogs();
  // Once the holder is gone no replacement is made. The two requests give two warnings, so the
  // message is not limited to the first time.
  EXPECT_EQ(Manager::Instance(), nullptr);
  EXPECT_EQ(Manager::Instance(), nullptr);
  EXPECT_EQ(
      host.CountLog("[Singleton] Instance 'Manager' already destroyed on application quit. Won't create "
                    "again - returning null.",
                    engine::LogLevel::Warning),
      2);
  // Another type is unaffected.
  EXPECT_NE(SelfAsking::Instance(), nullptr);
}
