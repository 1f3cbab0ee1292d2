// --ad-networks: the file that says how the simulated ad networks behave.
#include <gtest/gtest.h>

#include "app/core/CommandLine.h"

namespace apptest {
namespace {

TEST(CommandLineAdNetworks, TakesAFileAndRefusesAMissingOne) {
  EXPECT_EQ(app::ParseCommandLine({}).options.adNetworks, "");
  // --headless directly after the file name shows that the option takes one argument and leaves
  // the next to be read as usual.
  auto r = app::ParseCommandLine({"--ad-networks", "my-networks.json", "--headless"});
  // The streamed text is evaluated only when the assertion fails, so errors[0] is not read from an
  // empty list.
  ASSERT_TRUE(r.ok()) << r.errors[0];
  EXPECT_EQ(r.options.adNetworks, "my-networks.json");
  EXPECT_TRUE(r.options.headless);
  EXPECT_EQ(app::ParseCommandLine({"--ad-networks=other.json"}).options.adNetworks, "other.json");

  // Three ways to lack a file: nothing follows, nothing stands after the equals sign, or another
  // option follows. The messages are compared whole.
  const std::pair<std::vector<std::string>, std::string> bad[] = {
      {{"--ad-networks"}, "--ad-networks needs a value"},
      {{"--ad-networks="}, "--ad-networks needs a file"},
      {{"--ad-networks", "--headless"}, "--ad-networks needs a value, not the option '--headless'"},
  };
  for (const auto& [args, message] : bad) {
    auto b = app::ParseCommandLine(args);
    ASSERT_EQ(b.errors.size(), 1u) << message;
    EXPECT_EQ(b.errors[0], message);
  }
  EXPECT_NE(app::CommandLineHelp().find("--ad-networks FILE"), std::string::npos);
}

}  // namespace
}  // namespace apptest
