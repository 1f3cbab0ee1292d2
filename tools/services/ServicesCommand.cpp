// `mahjong-tool services`: ask the server gate, fetch a URL through the services download queue, read a
// remote-configuration CSV file, or read the whole ad configuration (ConfigReport). The network commands run
// a frame loop so requests are polled as in the game.
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "engine/scene/Runtime.h"
#include "services/ads/CsvParser.h"
#include "services/ads/RemoteConfigObject.h"
#include "services/ads/WatchDog.h"
#include "services/core/AssetDownloader.h"
#include "services/core/ServicesEndpoints.h"
#include "services/core/VantorUtils.h"
#include "tools/ToolCommand.h"
#include "tools/services/AdsCommand.h"
#include "tools/services/ConfigReport.h"

namespace tools {
namespace {

constexpr const char* kUsage =
    "usage: mahjong-tool [--data-dir DIR] services COMMAND\n"
    "\n"
    "  gate [--services URL]          ask the server gate once and print its flags (exit 1: no answer);\n"
    "                                 URL is the server's base (http://127.0.0.1:PORT), as for the other\n"
    "                                 commands; --endpoint URL takes the base too, or a full gate address\n"
    "  fetch URL [--file] [--retry N] fetch through the download queue; print the text, or with --file\n"
    "                                 the cache file written in the data directory (exit 1: failed)\n"
    "  csv FILE                       read a remote-configuration CSV file and print key<TAB>value rows\n"
    "  config [--services URL] [--wait S]\n"
    "                                 read the ad configuration as the game does and print it as JSON\n"
    "                                 (exit 1: none within S seconds, default 30)\n"
    "  ads [--services URL] [--ad-networks FILE] [--script STEPS]\n"
    "                                 make the configured adapters over the simulated networks, run the\n"
    "                                 steps and print every ad event (see services ads --help)\n"
    "\n"
    "The gate defaults to $MAHJONG_GATE_ENDPOINT, else the gate of $MAHJONG_SERVICES, else the built-in\n"
    "https address. A request that fails says why: its HTTP status (or the connection's error) and path.\n";

constexpr double kFrameSeconds = 1.0 / 60.0;
constexpr double kGiveUpSeconds = 120.0;

int UsageError(const std::string& message) {
  std::fprintf(stderr, "mahjong-tool services: %s\n\n%s", message.c_str(), kUsage);
  return 2;
}

// Runs frames in real time until done() holds or the downloader has nothing left to do.
void RunFrames(engine::Runtime& runtime, const std::function<bool()>& done) {
  // Callers must have queued their request before this runs: with an idle downloader the loop ends
  // before its first frame. They must also test their own flag afterwards, since the return does
  // not tell success from failure or timeout.
  auto* downloader = VantorSDK::AssetDownloader::Instance();
  // The limit is kept in real time on the steady clock, apart from the runtime's clock, which
  // moves by the fixed kFrameSeconds each frame however long the sleep took.
  auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(kGiveUpSeconds);
  while (!done() && (downloader->isRunning() || downloader->QueuedCount() > 0) &&
         std::chrono::steady_clock::now() < end) {
    runtime.Frame(kFrameSeconds);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

// The gate's address for what the user gave: a server's base (no path) gets the gate's path, a full gate
// address stays as it is.
std::string GateAddress(const std::string& given) {
  const std::size_t scheme = given.find("://");
  const std::size_t slash = given.find('/', scheme == std::string::npos ? 0 : scheme + 3);
  if (slash != std::string::npos && given.find_first_not_of('/', slash) != std::string::npos) return given;
  return given.substr(0, slash) + VantorSDK::ServicesEndpoints::kGatePath;
}

// The downloader's reason for the last failure, as a line on standard error.
void SayWhyItFailed(const std::string& what) {
  const std::string& why = VantorSDK::AssetDownloader::Instance()->LastFailure();
  if (!why.empty()) std::fprintf(stderr, "mahjong-tool services: %s: %s\n", what.c_str(), why.c_str());
}

int Gate(std::string endpoint) {
  if (!endpoint.empty() && !VantorSDK::ServicesEndpoints::IsValidBase(endpoint)) {
    return UsageError("the endpoint must be an http or https address");
  }
  if (!endpoint.empty()) endpoint = GateAddress(endpoint);
  engine::Runtime runtime;
  auto* dog = VantorSDK::WatchDog::Instance();
  bool answered = false;
  dog->CheckDog(endpoint, [&] { answered = true; });
  RunFrames(runtime, [&] { return answered; });
  if (!answered) SayWhyItFailed("the gate did not answer");
  std::printf("answered=%s isInit=%s isDog=%s isTeu=%s\n", answered ? "true" : "false",
              dog->isInit() ? "true" : "false", dog->isDog() ? "true" : "false",
              dog->isTeu() ? "true" : "false");
  return answered ? 0 : 1;
}

int Fetch(const std::string& url, bool asFile, int retry) {
  engine::Runtime runtime;
  auto* downloader = VantorSDK::AssetDownloader::Instance();
  bool done = false;
  std::string result;
  auto callback = [&](const std::string& text) {
    done = true;
    result = text;
  };
  if (asFile) {
    downloader->DownloadFile(url, 0, retry, callback);
  } else {
    downloader->DownloadContent(url, 0, retry, callback);
  }
  RunFrames(runtime, [&] { return done; });
  if (!done) {
    const std::string& why = downloader->LastFailure();
    std::fprintf(stderr, "mahjong-tool services: fetch failed after %d attempt(s)%s%s\n",
                 downloader->RequestCount(), why.empty() ? "" : ": ", why.c_str());
    return 1;
  }
  std::fwrite(result.data(), 1, result.size(), stdout);
  if (asFile) std::fputc('\n', stdout);
  return 0;
}

int Csv(const std::string& file) {
  std::vector<std::string> errors;
  auto rows = VantorSDK::CsvParser::LoadObjects<VantorSDK::RemoteConfigObject>(std::filesystem::path(file),
                                                                               true, &errors);
  // Errors and the row count go to stderr, which leaves stdout with nothing but key and value rows
  // for a pipe.
  for (const auto& error : errors) std::fprintf(stderr, "%s\n", error.c_str());
  // Exit 1 needs both errors and no rows. A file that is partly readable prints the rows it gave
  // and returns 0, and so does a file with no rows and no errors.
  if (rows.empty() && !errors.empty()) return 1;
  for (const auto& row : rows) std::printf("%s\t%s\n", row.key.c_str(), row.value.c_str());
  std::fprintf(stderr, "%zu row(s)\n", rows.size());
  return 0;
}

int RunServices(const std::vector<std::string>& args) {
  if (args.empty()) return UsageError("missing command");
  if (args[0] == "config") return RunServicesConfig({args.begin() + 1, args.end()});
  if (args[0] == "ads") return RunServicesAds({args.begin() + 1, args.end()});
  for (const auto& arg : args) {
    if (arg == "--help" || arg == "-h") {
      std::fputs(kUsage, stdout);
      return 0;
    }
  }
  const std::string& command = args[0];
  std::vector<std::string> words;
  std::string endpoint;
  bool asFile = false;
  int retry = 0;
  for (size_t i = 1; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if ((arg == "--endpoint" || arg == "--services") && command == "gate") {
      if (++i >= args.size()) return UsageError(arg + " needs an address");
      endpoint = args[i];
    } else if (arg == "--file" && command == "fetch") {
      asFile = true;
    } else if (arg == "--retry" && command == "fetch") {
      if (++i >= args.size()) return UsageError("--retry needs a count");
      retry = VantorSDK::VantorUtils::ParserInt(args[i], -1);
      if (retry < 0 || retry > 100) return UsageError("--retry takes a count from 0 to 100");
    } else if (arg.rfind("--", 0) == 0) {
      return UsageError("unknown option '" + arg + "' for '" + command + "'");
    } else {
      words.push_back(arg);
    }
  }
  if (command == "gate") {
    if (!words.empty()) return UsageError("gate takes no arguments");
    return Gate(endpoint);
  }
  if (command == "fetch") {
    if (words.size() != 1) return UsageError("fetch takes one URL");
    return Fetch(words[0], asFile, retry);
  }
  if (command == "csv") {
    if (words.size() != 1) return UsageError("csv takes one file");
    return Csv(words[0]);
  }
  return UsageError("unknown command '" + command + "'");
}

// Constructing this object at program start hands RunServices over under the name "services". The
// function has internal linkage, so this is its way out of the file.
const ToolCommand::Registrar kRegistrar(
    "services", "ask the server gate, fetch a URL, read a config CSV or the ad config", RunServices);

}  // namespace
}  // namespace tools
