// Entry point of `mahjong-tool`, the developer's companion; the commands live in tools/.
#include <cstdio>
#include <string>

#include "engine/store/Prefs.h"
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

}  // namespace

int main(int argc, char** argv) {
  // A store the commands cannot use stops the run before any command works on it in memory and loses
  // what it wrote.
  if (std::string dir = DataDirArgument(argc, argv); !dir.empty()) {
    if (const std::string error = engine::Prefs::Open(dir)->OpenError(); !error.empty()) {
      std::fprintf(stderr, "mahjong-tool: cannot use the data directory: %s\n", error.c_str());
      return 1;
    }
  }
  return tools::RunToolMain(argc, argv);
}
