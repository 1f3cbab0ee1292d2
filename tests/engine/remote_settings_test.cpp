// The desktop remote-settings service against the real `mahjong-services` program: values fetched and
// answered, kept across runs in the preference store, the "new values arrived" notification, broken
// documents that keep the values held, and no address meaning no values.
#include "engine/remote/RemoteSettings.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "engine/store/PlayerPrefs.h"
#include "tests/engine/StoreTestSupport.h"
#include "tests/support/ServicesProcess.h"
#include "tests/support/TestHost.h"

namespace {

using namespace std::chrono_literals;
using engine::RemoteSettings;
using testing_support::ServicesProcess;
using testing_support::TestHost;

constexpr const char* kSettingsPath = "/remote-settings/com.mirelo.mahjong.json";
constexpr const char* kSampleProviders = "admob=1;fb=1;orv=1;own=1;fb2=0";

class RemoteSettingsTest : public ::testing::Test {
 protected:
  void SetUp() override { RemoteSettings::Shared().Reset(); }
  void TearDown() override { RemoteSettings::Shared().Reset(); }

  // Runs frames (the frame loop polls the web client) until the fetch is over; bounded in wall time,
  // generously: the largest document takes over 30 s under the sanitizers on a busy 2-core machine.
  void FetchAndWait() {
    RemoteSettings& settings = RemoteSettings::Shared();
    settings.Fetch();
    auto deadline = std::chrono::steady_clock::now() + 180s;
    while (settings.Fetching() && std::chrono::steady_clock::now() < deadline) {
      host.RunFrames(1);
      std::this_thread::sleep_for(1ms);
    }
    ASSERT_FALSE(settings.Fetching()) << "the fetch never ended";
  }

  TestHost host;
};

TEST_F(RemoteSettingsTest, AnswersFromTheFetchedDocumentAndNotifies) {
  ServicesProcess server;
  ASSERT_TRUE(server.ok()) << server.error();
  RemoteSettings& settings = RemoteSettings::Shared();
  int notified = 0, removedCalls = 0;
  settings.AddUpdatedListener([&] { ++notified; });
  auto removed = settings.AddUpdatedListener([&] { ++removedCalls; });
  settings.RemoveUpdatedListener(removed);
  // Nothing is there before the first fetch.
  EXPECT_FALSE(settings.HasValues());
  EXPECT_EQ(settings.GetValue("ad_provider"), "");

  ASSERT_TRUE(settings.SetAddress(server.BaseUrl() + kSettingsPath));
  FetchAndWait();

  EXPECT_EQ(notified, 1);
  EXPECT_EQ(removedCalls, 0);
  EXPECT_TRUE(settings.HasValues());
  EXPECT_EQ(settings.GetValue("ad_provider"), kSampleProviders);
  EXPECT_EQ(settings.GetValue("notification"), "exe=1;timespan=1,3,7,14");
  EXPECT_EQ(settings.GetValue("no_such_key"), "");
  EXPECT_EQ(server.CountRequests(kSettingsPath), 1);
}

TEST_F(RemoteSettingsTest, KeepsTheLastValuesAcrossRuns) {
  {
    ServicesProcess server;
    ASSERT_TRUE(server.ok()) << server.error();
    RemoteSettings::Shared().SetAddress(server.BaseUrl() + kSettingsPath);
    FetchAndWait();
  }
  // A new run with the store reopened and no address: the stored values answer.
  host.Restart();
  RemoteSettings::Shared().Reset();
  EXPECT_EQ(RemoteSettings::Shared().GetValue("ad_provider"), kSampleProviders);
  std::string record = engine::PlayerPrefs::Get().GetString(RemoteSettings::kStoreKey);
  EXPECT_EQ(record.front(), '{');
  EXPECT_NE(record.find("\"ad_provider\":\"admob=1;fb=1;orv=1;own=1;fb2=0\""), std::string::npos);
}

TEST_F(RemoteSettingsTest, UnreadableStoredValuesGiveNoValuesAndALogLine) {
  engine::PlayerPrefs::Get().SetString(RemoteSettings::kStoreKey, "[\"not\",\"an object\"]");
  EXPECT_EQ(RemoteSettings::Shared().GetValue("ad_provider"), "");
  EXPECT_EQ(host.CountLog("stored values under engine.remote_settings are unreadable"), 1);
}

TEST_F(RemoteSettingsTest, ABrokenDocumentKeepsTheValuesHeld) {
  // A data folder of the test's own, so the document can be rewritten between fetches.
  store_test::TempDir data;
  std::filesystem::create_directories(data.path() / "gate");
  std::filesystem::create_directories(data.path() / "remote-settings");
  std::ofstream(data.path() / "gate" / "miss.json") << "{\"is_hit\":0,\"is_teu\":0}";
  auto document = data.path() / "remote-settings" / "com.mirelo.mahjong.json";
  std::ofstream(document) << "{\"ad_provider\":\"admob=1\",\"ad_opts\":\"banner_on=1\"}";
  ServicesProcess server({"--data", data.path().string()});
  ASSERT_TRUE(server.ok()) << server.error();
  RemoteSettings& settings = RemoteSettings::Shared();
  int notified = 0;
  settings.AddUpdatedListener([&] { ++notified; });
  settings.SetAddress(server.BaseUrl() + kSettingsPath);
  FetchAndWait();
  ASSERT_EQ(settings.GetValue("ad_provider"), "admob=1");

  const char* broken[] = {
      "[\"admob=0\"]",                     // not an object
      "{\"ad_provider\":1}",               // a number, not text
      "{\"ad_provider\":\"admob=0\"",      // cut short
      "",                                  // empty
      "\"ad_provider\"",                   // text alone
      "{\"ad_provider\":null}",            // no text
      "{\"a\":\"x\",\"ad_opts\":[\"\"]}",  // one value of the wrong kind spoils the document
  };
  for (const char* body : broken) {
    SCOPED_TRACE(body);
    std::ofstream(document, std::ios::trunc) << body;
    host.ClearLogs();
    FetchAndWait();
    EXPECT_EQ(settings.GetValue("ad_provider"), "admob=1");
    EXPECT_EQ(settings.GetValue("ad_opts"), "banner_on=1");
    EXPECT_EQ(settings.GetValue("a"), "");
    EXPECT_EQ(host.CountLog("is not a JSON object of text values; keeping the values held"), 1);
  }
  EXPECT_EQ(notified, 1);

  // A failed fetch (the document gone) keeps them too; a good one replaces them whole and notifies.
  std::filesystem::remove(document);
  FetchAndWait();
  EXPECT_EQ(settings.GetValue("ad_provider"), "admob=1");
  EXPECT_EQ(host.CountLog("failed (HTTP 404); keeping the values held"), 1);
  std::ofstream(document) << "{\"ad_provider\":\"fb=1\"}";
  FetchAndWait();
  EXPECT_EQ(settings.GetValue("ad_provider"), "fb=1");
  EXPECT_EQ(settings.GetValue("ad_opts"), "");
  EXPECT_EQ(notified, 2);
}

// A document of two hundred thousand keys is read and kept whole. Kept by inserting each key into an ordered
// list searched from the front, a hundred thousand took twenty seconds in one frame (and this many take
// minutes in a sanitizer build, past the test time-out); read off the frame and kept in one pass, a few.
TEST_F(RemoteSettingsTest, ADocumentOfTwoHundredThousandKeysIsReadAndKeptWhole) {
  store_test::TempDir data;
  std::filesystem::create_directories(data.path() / "gate");
  std::filesystem::create_directories(data.path() / "remote-settings");
  std::ofstream(data.path() / "gate" / "miss.json") << "{\"is_hit\":0,\"is_teu\":0}";
  constexpr int kKeys = 200000;
  std::string document = "{";
  for (int i = 0; i < kKeys; ++i)
    document += (i ? ",\"key" : "\"key") + std::to_string(i) + "\":\"value" + std::to_string(i) + "\"";
  std::ofstream(data.path() / "remote-settings" / "com.mirelo.mahjong.json") << document << "}";
  ServicesProcess server({"--data", data.path().string()});
  ASSERT_TRUE(server.ok()) << server.error();
  RemoteSettings& settings = RemoteSettings::Shared();
  int notified = 0;
  settings.AddUpdatedListener([&] { ++notified; });
  settings.SetAddress(server.BaseUrl() + kSettingsPath);
  FetchAndWait();
  EXPECT_EQ(notified, 1);
  EXPECT_EQ(settings.GetValue("key0"), "value0");
  EXPECT_EQ(settings.GetValue("key199999"), "value199999");
  // What is stored for the next run is the same document, its keys in order.
  const std::string stored = engine::PlayerPrefs::Get().GetString(RemoteSettings::kStoreKey);
  EXPECT_EQ(stored.size(), document.size() + 1);
  EXPECT_EQ(stored.rfind("{\"key0\":\"value0\",\"key1\":\"value1\",\"key10\":", 0), 0u);
  EXPECT_NE(stored.find(",\"key123456\":\"value123456\","), std::string::npos);
}

// The document's address is the maker's server; a redirect to another host is not followed, and the
// values held stay.
TEST_F(RemoteSettingsTest, ARedirectToAnotherHostIsNotFollowed) {
  ServicesProcess server({"--fail", std::string(kSettingsPath) + "=redirect-away"});
  ASSERT_TRUE(server.ok()) << server.error();
  RemoteSettings& settings = RemoteSettings::Shared();
  settings.SetAddress(server.BaseUrl() + kSettingsPath);
  FetchAndWait();
  EXPECT_FALSE(settings.HasValues());
  EXPECT_EQ(host.CountLog("failed (redirect to another host (localhost)); keeping the values held"), 1);
}

TEST_F(RemoteSettingsTest, WithoutAnAddressThereAreNeverValues) {
  RemoteSettings& settings = RemoteSettings::Shared();
  int notified = 0;
  settings.AddUpdatedListener([&] { ++notified; });
  EXPECT_EQ(settings.Address(), "");
  settings.Fetch();
  EXPECT_FALSE(settings.Fetching());
  host.RunFrames(5);
  EXPECT_FALSE(settings.HasValues());
  EXPECT_EQ(settings.GetValue("ad_provider"), "");
  EXPECT_EQ(notified, 0);
  // Only http and https addresses are taken.
  EXPECT_FALSE(settings.SetAddress("file:///etc/passwd"));
  EXPECT_EQ(settings.Address(), "");
}

}  // namespace
