#include "engine/adnet/AdNetworkSettings.h"

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <stdexcept>

namespace engine::adnet {
namespace {

using nlohmann::json;

// A member that cannot be used; caught once at the top with the member's path.
struct BadMember : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Never returns, and the checkers rely on that: the code after a failed test assumes the test
// held. The text reads like "networks.admob.banner.fill_rate: must be a number".
void Fail(const std::string& path, const std::string& why) {
  throw BadMember(path + ": " + why);
}

// Refuses unknown members, so a misspelt name is reported instead of silently leaving the old
// value in place. It also proves that the value is an object, which the callers need before they
// look members up by name, so it must run first.
void CheckKeys(const json& object, const std::string& path, const std::set<std::string>& known) {
  if (!object.is_object()) Fail(path, "must be an object");
  for (auto it = object.begin(); it != object.end(); ++it) {
    if (!known.count(it.key())) Fail(path + "." + it.key(), "unknown member");
  }
}

double Number(const json& v, const std::string& path, double min, double max) {
  if (!v.is_number()) Fail(path, "must be a number");
  double d = v.get<double>();
  // The finite test is needed because NaN compares false with both bounds and would otherwise
  // pass. Both bounds themselves are allowed.
  if (!std::isfinite(d) || d < min || d > max) {
    std::ostringstream s;
    s << "must be between " << min << " and " << max;
    Fail(path, s.str());
  }
  return d;
}

// Equal ends are allowed, so [2, 2] gives a fixed time. The outputs are written after both numbers
// and their order have passed.
void Range(const json& v, const std::string& path, double& lo, double& hi) {
  if (!v.is_array() || v.size() != 2) Fail(path, "must be [min, max] in seconds");
  double a = Number(v[0], path + "[0]", 0, 3600), b = Number(v[1], path + "[1]", 0, 3600);
  if (a > b) Fail(path, "min is above max");
  lo = a;
  hi = b;
}

std::vector<std::string> Texts(const json& v, const std::string& path) {
  if (!v.is_array() || v.empty()) Fail(path, "must be a non-empty list of texts");
  std::vector<std::string> out;
  for (size_t i = 0; i < v.size(); ++i) {
    if (!v[i].is_string()) Fail(path + "[" + std::to_string(i) + "]", "must be a text");
    out.push_back(v[i].get<std::string>());
  }
  return out;
}

std::string Text(const json& v, const std::string& path) {
  if (!v.is_string()) Fail(path, "must be a text");
  return v.get<std::string>();
}

// Names and outputs pair up by index, so both arrays must list the weights in the same order. The
// weights are relative and need not add up to 1.
void Weights(const json& v, const std::string& path, const char* const names[3], double* out[3]) {
  std::set<std::string> known(names, names + 3);
  CheckKeys(v, path, known);
  // Starts from the current weights, so the sum is checked on the merged result. With 1, 0, 0 in
  // place, a file that sets just the first weight to 0 is refused because the sum becomes 0, while
  // one that also sets the second to 2 gives 0, 2, 0.
  double values[3] = {*out[0], *out[1], *out[2]};
  for (int i = 0; i < 3; ++i) {
    if (v.contains(names[i])) values[i] = Number(v[names[i]], path + "." + names[i], 0, 1e6);
  }
  if (values[0] + values[1] + values[2] <= 0) Fail(path, "at least one weight must be above 0");
  for (int i = 0; i < 3; ++i) *out[i] = values[i];
}

// Overwrites just the members present in the object. A failure part way leaves the earlier ones
// written, which is harmless because Parse works on a copy.
void ReadFormat(const json& v, const std::string& path, FormatBehaviour& f) {
  CheckKeys(v, path,
            {"fill_rate", "latency", "failure_texts", "show_failure_rate", "show_failure_texts",
             "countdown_seconds", "close_after_seconds", "reward_order", "completion", "paid"});
  if (v.contains("fill_rate")) f.fillRate = Number(v["fill_rate"], path + ".fill_rate", 0, 1);
  if (v.contains("latency")) Range(v["latency"], path + ".latency", f.latencyMin, f.latencyMax);
  if (v.contains("failure_texts")) f.failureTexts = Texts(v["failure_texts"], path + ".failure_texts");
  if (v.contains("show_failure_rate")) {
    f.showFailureRate = Number(v["show_failure_rate"], path + ".show_failure_rate", 0, 1);
  }
  if (v.contains("show_failure_texts")) {
    f.showFailureTexts = Texts(v["show_failure_texts"], path + ".show_failure_texts");
  }
  if (v.contains("countdown_seconds")) {
    f.countdownSeconds = Number(v["countdown_seconds"], path + ".countdown_seconds", 0, 600);
  }
  if (v.contains("close_after_seconds")) {
    f.closeAfterSeconds = Number(v["close_after_seconds"], path + ".close_after_seconds", 0, 600);
  }
  if (v.contains("reward_order")) {
    static const char* const names[3] = {"reward_first", "close_first", "no_reward"};
    double* out[3] = {&f.rewardFirstWeight, &f.closeFirstWeight, &f.noRewardWeight};
    Weights(v["reward_order"], path + ".reward_order", names, out);
  }
  if (v.contains("completion")) {
    static const char* const names[3] = {"completed", "skipped", "unknown"};
    double* out[3] = {&f.completedWeight, &f.skippedWeight, &f.unknownWeight};
    Weights(v["completion"], path + ".completion", names, out);
  }
  if (v.contains("paid")) {
    const json& p = v["paid"];
    const std::string pp = path + ".paid";
    CheckKeys(p, pp, {"micros", "precision", "currency"});
    if (p.contains("micros")) {
      const json& m = p["micros"];
      // The JSON library counts a number written with a point or an exponent as floating, so
      // 1000000 is accepted here but 1e6 is refused.
      if (!m.is_array() || m.size() != 2 || !m[0].is_number_integer() || !m[1].is_number_integer()) {
        Fail(pp + ".micros", "must be [min, max] in whole micros");
      }
      int64_t lo = m[0].get<int64_t>(), hi = m[1].get<int64_t>();
      if (lo < 0 || lo > hi) Fail(pp + ".micros", "must be 0 <= min <= max");
      f.paidMinMicros = lo;
      f.paidMaxMicros = hi;
    }
    if (p.contains("precision"))
      f.paidPrecision = static_cast<int>(Number(p["precision"], pp + ".precision", 0, 3));
    if (p.contains("currency")) {
      std::string c = Text(p["currency"], pp + ".currency");
      if (c.size() != 3) Fail(pp + ".currency", "must be a three-letter currency code");
      f.paidCurrency = c;
    }
  }
}

void ReadNetwork(const json& v, const std::string& path, NetworkBehaviour& n) {
  const bool hasBanner = n.hasBanner;
  std::set<std::string> known{"name", "install_link", "interstitial", "rewarded"};
  if (hasBanner) known.insert("banner");
  if (!hasBanner) known.insert({"supported", "init_latency", "init_failure_rate"});
  CheckKeys(v, path, known);
  if (v.contains("name")) n.displayName = Text(v["name"], path + ".name");
  if (v.contains("install_link")) n.installLink = Text(v["install_link"], path + ".install_link");
  if (v.contains("supported")) {
    if (!v["supported"].is_boolean()) Fail(path + ".supported", "must be true or false");
    n.supported = v["supported"].get<bool>();
  }
  if (v.contains("init_latency"))
    Range(v["init_latency"], path + ".init_latency", n.initLatencyMin, n.initLatencyMax);
  if (v.contains("init_failure_rate")) {
    n.initFailureRate = Number(v["init_failure_rate"], path + ".init_failure_rate", 0, 1);
  }
  if (v.contains("banner")) ReadFormat(v["banner"], path + ".banner", n.banner);
  if (v.contains("interstitial")) ReadFormat(v["interstitial"], path + ".interstitial", n.interstitial);
  if (v.contains("rewarded")) ReadFormat(v["rewarded"], path + ".rewarded", n.rewarded);
}

NetworkBehaviour BuiltIn(const std::string& displayName, bool hasBanner) {
  NetworkBehaviour n;
  n.displayName = displayName;
  n.installLink = "market://details?id=com.mirelo.testadvertiser";
  n.hasBanner = hasBanner;
  n.banner.countdownSeconds = n.banner.closeAfterSeconds = 0;
  n.rewarded.countdownSeconds = 15;
  n.rewarded.closeAfterSeconds = 3;
  return n;
}

}  // namespace

const NetworkBehaviour& AdNetworkSettings::network(const std::string& name) const {
  static const NetworkBehaviour unknown;
  auto it = networks.find(name);
  return it == networks.end() ? unknown : it->second;
}

AdNetworkSettings AdNetworkSettings::Defaults(const SimulatedNetworks& list) {
  AdNetworkSettings s;
  for (const SimulatedNetwork& n : list) s.networks[n.name] = BuiltIn(n.displayName, n.hasBanner);
  return s;
}

// The resources directory is a macro fixed at build time, so this path does not depend on the
// working directory.
std::filesystem::path AdNetworkSettings::DefaultFile() {
  return std::filesystem::path(MAHJONG_RESOURCES_DIR) / "AdNetworks" / "networks.json";
}

bool AdNetworkSettings::Parse(const std::string& text, AdNetworkSettings& settings, std::string& error) {
  json doc = json::parse(text, nullptr, false);
  if (doc.is_discarded()) {
    error = "not valid JSON";
    return false;
  }
  AdNetworkSettings read = settings;
  try {
    CheckKeys(doc, "networks file", {"headless_close_seconds", "networks"});
    if (doc.contains("headless_close_seconds")) {
      read.headlessCloseSeconds = Number(doc["headless_close_seconds"], "headless_close_seconds", 0, 600);
    }
    if (doc.contains("networks")) {
      const json& nets = doc["networks"];
      std::set<std::string> names;
      for (const auto& [name, behaviour] : read.networks) names.insert(name);
      CheckKeys(nets, "networks", names);
      for (auto& [name, behaviour] : read.networks) {
        if (nets.contains(name)) ReadNetwork(nets[name], "networks." + name, behaviour);
      }
    }
  } catch (const BadMember& e) {
    error = e.what();
    return false;
  }
  settings = std::move(read);
  return true;
}

bool AdNetworkSettings::LoadFile(const std::filesystem::path& file, AdNetworkSettings& settings,
                                 std::string& error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = file.string() + ": cannot be read";
    return false;
  }
  std::ostringstream text;
  // An empty file yields an empty text, which Parse reports as not valid JSON.
  text << in.rdbuf();
  if (!Parse(text.str(), settings, error)) {
    // Puts the file's name in front of the message from Parse, giving file, member path and reason
    // in one line.
    error = file.string() + ": " + error;
    return false;
  }
  return true;
}

}  // namespace engine::adnet
