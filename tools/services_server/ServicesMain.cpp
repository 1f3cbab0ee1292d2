// Entry point of `mahjong-services`: the maker's server on 127.0.0.1 for the desktop game and its tests.
// Serves the sample data folder, answers the gate as told, misbehaves on the paths named with --fail,
// logs one line per request, and runs until SIGINT or SIGTERM.
#include <signal.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tools/services_server/ServicesServer.h"

#ifndef MAHJONG_SERVICES_DATA_DIR
// A build may define its own folder, but it must be a string literal, because kUsage joins it to
// the literals around it. The default is relative and so depends on the working directory.
#define MAHJONG_SERVICES_DATA_DIR "resources/Services"
#endif
#ifndef MAHJONG_SERVICES_ASSETS_DIR
#define MAHJONG_SERVICES_ASSETS_DIR "assets"
#endif

namespace {

constexpr const char* kUsage =
    "usage: mahjong-services [--port N] [--data DIR] [--assets DIR] [--gate NAME] [--fail PATH=MODE]...\n"
    "                        [--log FILE]\n"
    "\n"
    "The maker's services server on 127.0.0.1: the gate (/watch/cat.php), the CDN file\n"
    "(/vantor/orvex_remote_config/<app id>.csv), the remote-settings document\n"
    "(/remote-settings/<app id>.json) and the catalogue (/selfad/...), all from the data folder.\n"
    "\n"
    "  --port N          listen on port N (default 0: a free port); the first line printed is\n"
    "                    \"listening http://127.0.0.1:<port>\"\n"
    "  --data DIR        the sample data folder (default " MAHJONG_SERVICES_DATA_DIR
    ")\n"
    "  --assets DIR      the generated assets whose selfad/ pictures and icons are served under /selfad/\n"
    "                    when the data folder has none (default " MAHJONG_SERVICES_ASSETS_DIR
    ")\n"
    "  --gate NAME       the gate answer DIR/gate/NAME.json: hit, miss, teu or blocked (default miss)\n"
    "  --fail PATH=MODE  requests of PATH misbehave; MODE is silent (never answers), 500, garbage,\n"
    "                    empty, huge (50 MB), slow (a byte a second), redirect-loop or withhold (404)\n"
    "  --log FILE        append the request log to FILE (default: standard output)\n";

// Failures wait here in command-line order until the server exists. When a path is named twice,
// the later mode replaces the earlier one.
struct Arguments {
  tools::ServicesServer::Options options;
  std::vector<std::pair<std::string, tools::FailMode>> failures;
  std::string logFile;
  bool help = false;
};

// Takes decimal digits and nothing else, so signs and spaces are refused. The limit of five
// characters keeps the value at 99999 or less, so it cannot overflow before the range test:
// "65535" passes, "65536" does not. On failure out keeps its old value.
bool ParsePort(const std::string& text, int& out) {
  if (text.empty() || text.size() > 5) return false;
  int value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  if (value > 65535) return false;
  out = value;
  return true;
}

// False with a message on stderr for the first argument that cannot be used.
bool ParseArguments(int argc, char** argv, Arguments& out) {
  out.options.dataDir = MAHJONG_SERVICES_DATA_DIR;
  out.options.assetsDir = MAHJONG_SERVICES_ASSETS_DIR;
  out.options.gate = "miss";
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      // Goes on instead of returning, so the remaining arguments are still checked: "--help
      // --bogus" ends with an error and exit code 2.
      out.help = true;
      continue;
    }
    // A new option with a value must be added here and also to the chain below, whose last branch
    // treats whatever is left as --fail.
    bool takesValue = arg == "--port" || arg == "--data" || arg == "--assets" || arg == "--gate" ||
                      arg == "--fail" || arg == "--log";
    if (!takesValue) {
      std::fprintf(stderr, "mahjong-services: unknown argument '%s' (see --help)\n", arg.c_str());
      return false;
    }
    if (i + 1 >= argc) {
      std::fprintf(stderr, "mahjong-services: %s needs a value\n", arg.c_str());
      return false;
    }
    std::string value = argv[++i];
    if (arg == "--port") {
      if (!ParsePort(value, out.options.port)) {
        std::fprintf(stderr, "mahjong-services: --port needs a number 0..65535, not '%s'\n", value.c_str());
        return false;
      }
    } else if (arg == "--data") {
      out.options.dataDir = value;
    } else if (arg == "--assets") {
      out.options.assetsDir = value;
    } else if (arg == "--gate") {
      out.options.gate = value;
    } else if (arg == "--log") {
      out.logFile = value;
    } else {
      // Splits at the last '=', so the path may contain one itself: "/a=b=500" gives the path
      // "/a=b" and the mode 500.
      auto eq = value.rfind('=');
      std::optional<tools::FailMode> mode;
      if (eq != std::string::npos) mode = tools::ParseFailMode(value.substr(eq + 1));
      if (eq == std::string::npos || value.empty() || value[0] != '/' || !mode) {
        std::fprintf(stderr,
                     "mahjong-services: --fail needs PATH=MODE with PATH starting with '/' and MODE one of "
                     "silent, 500, garbage, empty, huge, slow, redirect-loop, withhold; not '%s'\n",
                     value.c_str());
        return false;
      }
      out.failures.emplace_back(value.substr(0, eq), *mode);
    }
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  Arguments args;
  if (!ParseArguments(argc, argv, args)) return 2;
  if (args.help) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  // SIGINT and SIGTERM are taken by sigwait below; every thread started after this inherits the mask.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  // Blocked signals stay pending, so one that arrives while the server is still starting is picked
  // up by sigwait later and leads to the ordinary shutdown.
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
  signal(SIGPIPE, SIG_IGN);  // a client that hangs up must not end the server

  FILE* log = stdout;
  if (!args.logFile.empty()) {
    log = std::fopen(args.logFile.c_str(), "a");
    if (!log) {
      std::fprintf(stderr, "mahjong-services: cannot open the log %s: %s\n", args.logFile.c_str(),
                   std::strerror(errno));
      return 1;
    }
  }
  // Request handlers log from several threads; the mutex keeps their lines whole. Shared ownership
  // lets it live as long as any copy of the log function.
  auto logMutex = std::make_shared<std::mutex>();
  args.options.log = [log, logMutex](const std::string& line) {
    std::lock_guard<std::mutex> lock(*logMutex);
    std::fprintf(log, "%s\n", line.c_str());
    std::fflush(log);
  };
  int code = 0;
  {
    // The inner scope makes the server's destructor join its threads before the log is closed
    // below. Without it a handler that is just finishing could write to a closed file.
    tools::ServicesServer server(args.options);
    if (!server.ok()) {
      std::fprintf(stderr, "mahjong-services: %s\n", server.error().c_str());
      code = 1;
    } else {
      // Set before the address is printed, so a client that waits for that line does not meet a
      // path without its failure mode.
      for (const auto& [path, mode] : args.failures) server.SetFailMode(path, mode);
      {
        // Request lines may go to the same standard output, so this line takes the log's mutex
        // too.
        std::lock_guard<std::mutex> lock(*logMutex);
        std::printf("listening %s\n", server.BaseUrl().c_str());
        std::fflush(stdout);
      }
      int received = 0;
      // The main thread sleeps here for the whole run. Either signal ends the wait and which one
      // came makes no difference.
      sigwait(&stopSignals, &received);
    }
  }
  if (log != stdout) std::fclose(log);
  return code;
}
