// The one services setting: every endpoint follows one base address (the option over $MAHJONG_SERVICES),
// the maker's https addresses without one, and the gate's own settings keep their precedence.
#include "services/core/ServicesEndpoints.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "services/ads/WatchDog.h"

namespace {

using VantorSDK::ServicesEndpoints;
using VantorSDK::WatchDog;

// Sets an environment variable for one scope and puts the old value back.
class ScopedEnv {
 public:
  // The old value is copied into a string because a later setenv may change the memory that getenv
  // points at. The name is kept only as a pointer, so it must outlive the object; the tests pass
  // literals.
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    // A null value removes the variable for the scope, which is not the same as setting it to
    // empty text.
    if (value)
      setenv(name, value, 1);
    else
      unsetenv(name);
  }
  ~ScopedEnv() {
    // A variable that was absent before is unset again, so it does not come back as an empty one.
    if (old_)
      setenv(name_, old_->c_str(), 1);
    else
      unsetenv(name_);
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

class ServicesEndpointsTest : public ::testing::Test {
 protected:
  void SetUp() override { ServicesEndpoints::Reset(); }
  void TearDown() override {
    ServicesEndpoints::Reset();
    // The endpoint is process-wide, so one left set here would reach later tests.
    WatchDog::SetDefaultEndpoint("");
  }
  // Hides whatever the shell exports. Members are built before SetUp and destroyed after TearDown,
  // so the fixture's resets run with both variables unset.
  ScopedEnv services_{"MAHJONG_SERVICES", nullptr};
  ScopedEnv gate_{"MAHJONG_GATE_ENDPOINT", nullptr};
};

TEST_F(ServicesEndpointsTest, WithoutABaseTheMakersHttpsAddressesAndNoRemoteSettings) {
  EXPECT_EQ(ServicesEndpoints::Base(), "");
  EXPECT_EQ(ServicesEndpoints::Gate(), "https://gate.mirelo-games.com/watch/cat.php");
  EXPECT_EQ(ServicesEndpoints::CdnFile(),
            "https://cdn.mirelo-games.com/vantor/orvex_remote_config/com.mirelo.mahjong.csv");
  EXPECT_EQ(ServicesEndpoints::CatalogueBase(), "https://cdn.mirelo-games.com/selfad");
  EXPECT_EQ(ServicesEndpoints::RemoteSettings(), "");
  EXPECT_EQ(WatchDog::DefaultEndpoint(), WatchDog::kBuiltInEndpoint);
}

TEST_F(ServicesEndpointsTest, OneBasePointsEveryEndpointAtOneServer) {
  ASSERT_TRUE(ServicesEndpoints::SetBase("http://127.0.0.1:8080/"));  // the trailing "/" is dropped
  EXPECT_EQ(ServicesEndpoints::Base(), "http://127.0.0.1:8080");
  // The stored base has no trailing slash, so the joined address has a single one before "watch".
  EXPECT_EQ(ServicesEndpoints::Gate(), "http://127.0.0.1:8080/watch/cat.php");
  EXPECT_EQ(ServicesEndpoints::RemoteSettings(),
            "http://127.0.0.1:8080/remote-settings/com.mirelo.mahjong.json");
  EXPECT_EQ(ServicesEndpoints::CdnBase(), "http://127.0.0.1:8080");
  EXPECT_EQ(ServicesEndpoints::CdnFile(),
            "http://127.0.0.1:8080/vantor/orvex_remote_config/com.mirelo.mahjong.csv");
  EXPECT_EQ(ServicesEndpoints::CatalogueBase(), "http://127.0.0.1:8080/selfad");
  EXPECT_EQ(WatchDog::DefaultEndpoint(), "http://127.0.0.1:8080/watch/cat.php");
}

TEST_F(ServicesEndpointsTest, TheOptionWinsOverTheEnvironment) {
  ScopedEnv env("MAHJONG_SERVICES", "http://127.0.0.1:7000");
  EXPECT_EQ(ServicesEndpoints::Base(), "http://127.0.0.1:7000");
  EXPECT_EQ(ServicesEndpoints::Gate(), "http://127.0.0.1:7000/watch/cat.php");
  ASSERT_TRUE(ServicesEndpoints::SetBase("https://services.example.test"));
  EXPECT_EQ(ServicesEndpoints::Base(), "https://services.example.test");
  ServicesEndpoints::SetBase("");  // back to the environment
  EXPECT_EQ(ServicesEndpoints::Base(), "http://127.0.0.1:7000");
}

TEST_F(ServicesEndpointsTest, OnlyHttpAddressesAreTaken) {
  ASSERT_TRUE(ServicesEndpoints::SetBase("http://127.0.0.1:1"));
  // In turn: another scheme, no scheme, no host, an empty host before the path, a space in the
  // host, a local file, and a scheme without its colon.
  for (const char* bad : {"ftp://127.0.0.1", "127.0.0.1:8080", "http://", "http:///x", "http://a b",
                          "file:///etc", "HTTP//x"}) {
    EXPECT_FALSE(ServicesEndpoints::SetBase(bad)) << bad;
    // A refused address must leave the earlier base in force, not clear it.
    EXPECT_EQ(ServicesEndpoints::Base(), "http://127.0.0.1:1") << "kept after " << bad;
  }
  // The accepted base would win over the variable, so it has to go before the variable's own check
  // can show.
  ServicesEndpoints::Reset();
  ScopedEnv env("MAHJONG_SERVICES", "gopher://x");
  EXPECT_EQ(ServicesEndpoints::Base(), "");  // ignored, with a warning
  EXPECT_EQ(ServicesEndpoints::Gate(), "https://gate.mirelo-games.com/watch/cat.php");
}

TEST_F(ServicesEndpointsTest, TheGatesOwnSettingsComeBeforeTheServicesBase) {
  ServicesEndpoints::SetBase("http://127.0.0.1:8080");
  {
    // Three levels are peeled off in turn: port 10 from the gate's option, port 9 from its
    // variable, port 8080 from the services base.
    ScopedEnv env("MAHJONG_GATE_ENDPOINT", "http://127.0.0.1:9/gate");
    EXPECT_EQ(WatchDog::DefaultEndpoint(), "http://127.0.0.1:9/gate");
    ASSERT_TRUE(WatchDog::SetDefaultEndpoint("http://127.0.0.1:10/gate"));
    EXPECT_EQ(WatchDog::DefaultEndpoint(), "http://127.0.0.1:10/gate");
    // The option is cleared before the variable's scope ends, otherwise port 10 would still answer
    // below and hide the fallback to the base.
    WatchDog::SetDefaultEndpoint("");
  }
  EXPECT_EQ(WatchDog::DefaultEndpoint(), "http://127.0.0.1:8080/watch/cat.php");
}

}  // namespace
