// Entry point of `mahjong-tool`, the developer's companion; the commands live in tools/, and what they
// need from above their layer (the game joined to the services) is given here as their host.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/gameservices/AdInit.h"
#include "app/gameservices/GameServices.h"
#include "engine/store/Prefs.h"
#include "services/core/ServicesEndpoints.h"
#include "tools/ToolCommand.h"

namespace {

// The data directory given with --data-dir (either form), or empty.
std::string DataDirArgument(int argc, char** argv) {
  std::string dir;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--data-dir" && i + 1 < argc) {
      dir = argv[++i];
    } else if (arg.rfind("--data-dir=", 0) == 0) {
      dir = arg.substr(11);
    }
  }
  return dir;
}

// Takes --services URL (either form) out of the arguments and sets it as the services base for every
// command; false with a message when its value is missing or not an http(s) address.
bool TakeServicesOption(std::vector<char*>& args) {
  for (size_t i = 1; i < args.size();) {
    std::string arg = args[i];
    std::string value;
    size_t taken = 0;
    if (arg == "--services") {
      if (i + 1 >= args.size()) {
        std::fprintf(stderr, "mahjong-tool: --services needs an address\n");
        return false;
      }
      value = args[i + 1];
      taken = 2;
    } else if (arg.rfind("--services=", 0) == 0) {
      value = arg.substr(11);
      taken = 1;
    } else {
      ++i;
      continue;
    }
    if (!VantorSDK::ServicesEndpoints::SetBase(value) || value.empty()) {
      std::fprintf(stderr, "mahjong-tool: --services needs an http:// or https:// address, not '%s'\n",
                   value.c_str());
      return false;
    }
    args.erase(args.begin() + static_cast<long>(i), args.begin() + static_cast<long>(i + taken));
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  // One services base for every command (also $MAHJONG_SERVICES, which the option overrides).
  std::vector<char*> args(argv, argv + argc);
  if (!TakeServicesOption(args)) return 2;
  argc = static_cast<int>(args.size());
  args.push_back(nullptr);
  argv = args.data();
  // A store the commands cannot use stops the run before any command works on it in memory and loses
  // what it wrote; so does a folder another program holds. The folder stays locked for the whole run. A
  // command that only reads never makes the folder or a store: it says what is missing.
  std::shared_ptr<engine::StoreLock> folderLock;
  if (std::string dir = DataDirArgument(argc, argv); !dir.empty() && !tools::CommandReadsOnly(argc, argv)) {
    auto prefs = engine::Prefs::Open(dir);
    if (const std::string error = prefs->OpenError(); !error.empty()) {
      std::fprintf(stderr, "mahjong-tool: cannot use the data directory: %s\n", error.c_str());
      return 1;
    }
    folderLock = prefs->Lock();
  }
  // The commands that play the game join it to the services as `mahjong` does.
  tools::ToolHost host;
  host.startAds = [](engine::adnet::AdSimulator& networks) {
    AdInit::Make(VantorSDK::NetworkSdks::Of(networks));
  };
  host.connectServices = [](engine::Node* canvas) { app::ConnectGameServices(canvas); };
  return tools::RunToolMain(argc, argv, host);
}
