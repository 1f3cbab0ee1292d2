// mahjong-tool's main run in this process with its standard output and error captured, as the tool's
// tests call it. Test code.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/gameservices/AdInit.h"
#include "app/gameservices/GameServices.h"
#include "tools/ToolCommand.h"

namespace testing_support {

struct ToolRun {
  int code = 0;
  std::string out;
  std::string err;
};

// The host mahjong-tool's main() gives its commands: the game joined to the services as `mahjong` does.
inline tools::ToolHost GameServicesHost() {
  tools::ToolHost host;
  host.startAds = [](engine::adnet::AdSimulator& networks) {
    AdInit::Make(VantorSDK::NetworkSdks::Of(networks));
  };
  host.connectServices = [](engine::Node* canvas) { app::ConnectGameServices(canvas); };
  return host;
}

// `args` are the words after the program's name.
inline ToolRun RunToolInProcess(std::vector<std::string> args) {
  args.insert(args.begin(), "mahjong-tool");
  std::vector<char*> argv;
  for (auto& word : args) argv.push_back(word.data());
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  ToolRun r;
  r.code = tools::RunToolMain(static_cast<int>(argv.size()), argv.data(), GameServicesHost());
  r.out = testing::internal::GetCapturedStdout();
  r.err = testing::internal::GetCapturedStderr();
  return r;
}

}  // namespace testing_support
