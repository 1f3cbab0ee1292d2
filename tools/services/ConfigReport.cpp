#include "tools/services/ConfigReport.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>

#include "engine/log/Log.h"
#include "engine/remote/RemoteSettings.h"
#include "engine/scene/Runtime.h"
#include "services/ads/AdBase.h"
#include "services/ads/OrvexRemoteConfig.h"
#include "services/core/ServicesEndpoints.h"
#include "services/core/VantorUtils.h"
#include "tools/ToolCommand.h"

namespace tools {
namespace {

constexpr const char* kUsage =
    "usage: mahjong-tool services config [--services URL] [--wait S] [--verbose]\n"
    "\n"
    "Reads the ad configuration as the game's mediation core does (from the remote-settings service, or\n"
    "from the CDN file once the service has kept answering nothing for about 12.4 s) and prints it as\n"
    "JSON. --services points every services endpoint at one server (default $MAHJONG_SERVICES, else the\n"
    "built-in https addresses); --wait gives up after S seconds (default 30; exit 1). \"source\" says where\n"
    "the configuration came from: \"service\" (answered now), \"stored\" (the service did not answer; the\n"
    "values it gave in an earlier run, kept in the data directory) or \"cdn\". The services' info lines\n"
    "are left out unless --verbose.\n";

constexpr double kInitEverySeconds = 0.1;
constexpr double kDefaultWaitSeconds = 30;

int UsageError(const std::string& message) {
  std::fprintf(stderr, "mahjong-tool services config: %s\n\n%s", message.c_str(), kUsage);
  return 2;
}

// Keeps the services' info lines (a line per value read, ten reads a second) off the output while it
// lives, unless off; warnings and errors still show.
class QuietLog {
 public:
  explicit QuietLog(bool on) : before_(engine::Log::Filter()) {
    if (on && before_ < engine::LogLevel::Warning) engine::Log::SetFilter(engine::LogLevel::Warning);
  }
  ~QuietLog() { engine::Log::SetFilter(before_); }
  QuietLog(const QuietLog&) = delete;
  QuietLog& operator=(const QuietLog&) = delete;

 private:
  engine::LogLevel before_;
};

// Gives 0 when no option carries the name; if a name occurs more than once, the last one counts.
// Callers build the name from the provider and a suffix, so a provider "x" has its banner priority
// looked up as "x_b".
int32_t Priority(const VantorSDK::AdConfig::Options& options, const std::string& name) {
  int32_t priority = 0;
  for (const auto& [key, value] : options) {
    if (key == name) priority = VantorSDK::VantorUtils::ParserInt(value, 0);
  }
  return priority;
}

}  // namespace

nlohmann::ordered_json DescribeAdConfig(const VantorSDK::AdConfig& config, const std::string& source) {
  nlohmann::ordered_json out;
  out["source"] = !source.empty()                              ? source.c_str()
                  : VantorSDK::RemoteConfigProvider::isFromCDN ? kSourceCdn
                                                               : kSourceService;
  out["isInit"] = config.isInit;
  out["bidding"] = VantorSDK::AdConfig::hasAdmobBidding;
  out["providers"] = config.providers;
  out["showBanner"] = config.showBanner;
  out["showInterstitial"] = config.showInterstitial;
  out["showRewardedVideo"] = config.showRewardedVideo;
  out["showInterval"] = config.showInterval;
  out["showVideoTimes"] = config.showVideoTimes;
  out["menuVideoInterval"] = config.menuVideoInterval;
  out["resumeVideo"] = config.resumeVideo;
  out["delay"] = config.delay;
  const auto banner = config.GetBannerOpts();
  const auto interstitial = config.GetInterstitialOpts();
  const auto video = config.GetVideoOpts();
  nlohmann::ordered_json networks = nlohmann::ordered_json::object();
  for (const auto& provider : config.providers) {
    // The ids the provider's adapter takes, read as the adapter reads them.
    const VantorSDK::AdBase::UnitIds read = VantorSDK::AdBase::ReadUnitIds(config, provider);
    nlohmann::ordered_json ids = {{provider + "_b", read.banner},
                                  {provider + "_f", read.interstitial},
                                  {provider + "_v", read.video},
                                  {"app_key", read.appKey}};
    networks[provider] = {{"ids", ids},
                          {"priority",
                           {{"banner", Priority(banner, provider + "_b")},
                            {"interstitial", Priority(interstitial, provider + "_f")},
                            {"video", Priority(video, provider + "_v")}}}};
  }
  out["networks"] = networks;
  return out;
}

bool ReadAdConfig(engine::Runtime& runtime, VantorSDK::AdConfig& config, double waitSeconds,
                  std::string* source, bool verbose) {
  auto& settings = engine::RemoteSettings::Shared();
  settings.SetAddress(VantorSDK::ServicesEndpoints::RemoteSettings());
  // Values read before a document arrived in this run are the ones kept from an earlier run.
  bool fresh = false;
  const engine::RemoteSettings::ListenerId heard = settings.AddUpdatedListener([&fresh] { fresh = true; });
  const QuietLog quiet(!verbose);
  struct Unlisten {
    ~Unlisten() { engine::RemoteSettings::Shared().RemoveUpdatedListener(id); }
    engine::RemoteSettings::ListenerId id;
  } unlisten{heard};
  auto found = [&] {
    if (source)
      *source = VantorSDK::RemoteConfigProvider::isFromCDN ? kSourceCdn
                : fresh                                    ? kSourceService
                                                           : kSourceStored;
    return true;
  };
  settings.Fetch();

  using SteadyClock = std::chrono::steady_clock;
  const auto start = SteadyClock::now();
  auto last = start;
  double nextInit = 0;
  // The clock follows real time, so the retry windows last what they last in the game. Reads start after
  // the first frame, as the mediation core's do (a window opened at time 0 would read as none), and once
  // this run's fetch has ended, so stored values are not shown for a service that is about to answer.
  while (true) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    const auto current = SteadyClock::now();
    runtime.Frame(std::min(0.25, std::chrono::duration<double>(current - last).count()));
    last = current;
    const double now = runtime.clock().time();
    if (now >= nextInit && !settings.Fetching()) {
      config.Init();
      if (config.isInit) return found();
      nextInit = now + kInitEverySeconds;
    }
    if (std::chrono::duration<double>(current - start).count() > waitSeconds) return false;
  }
}

int RunServicesConfig(const std::vector<std::string>& args) {
  double waitSeconds = kDefaultWaitSeconds;
  bool verbose = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--help" || arg == "-h") {
      std::fputs(kUsage, stdout);
      return 0;
    } else if (arg == "--services") {
      if (++i >= args.size()) return UsageError("--services needs an address");
      if (!VantorSDK::ServicesEndpoints::SetBase(args[i])) {
        return UsageError("--services takes an http or https address, not '" + args[i] + "'");
      }
    } else if (arg == "--verbose") {
      verbose = true;
    } else if (arg == "--wait") {
      if (++i >= args.size()) return UsageError("--wait needs a number of seconds");
      auto seconds = ParseWhole(args[i]);
      if (!seconds || *seconds < 1 || *seconds > 3600) {
        return UsageError("--wait takes a whole number of seconds from 1 to 3600");
      }
      waitSeconds = static_cast<double>(*seconds);
    } else {
      return UsageError("unknown argument '" + arg + "'");
    }
  }

  const QuietLog quiet(!verbose);
  engine::Runtime runtime;
  VantorSDK::AdConfig config;
  std::string source;
  ReadAdConfig(runtime, config, waitSeconds, &source, verbose);
  if (!config.isInit) {
    std::fprintf(stderr, "mahjong-tool services config: no ad configuration after %g s\n", waitSeconds);
    return 1;
  }
  if (source == kSourceStored)
    std::fprintf(stderr,
                 "mahjong-tool services config: the remote-settings service did not answer; these are the "
                 "values it gave in an earlier run\n");
  std::printf("%s\n", DescribeAdConfig(config, source).dump(2).c_str());
  return 0;
}

}  // namespace tools
