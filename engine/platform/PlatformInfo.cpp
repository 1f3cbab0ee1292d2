/*
 * Holds the device facts in one state that is built on first use from the environment, build-time
 * constants and field initialisers. Getters read it and setters change it, with the application
 * identifier and screen size checked before they are stored. The screen size can also come from a
 * live source, whose last usable answer is remembered in the same state.
 */
#include "engine/platform/PlatformInfo.h"

#include <cstdlib>
#include <utility>

#include "engine/log/Log.h"

#ifndef MAHJONG_VERSION
#define MAHJONG_VERSION "0.1.0"
#endif

namespace engine {
namespace {

struct PlatformState {
  PlatformKind kind = PlatformKind::android;
  std::string applicationId;
  std::string version;
  std::string productName;
  ScreenSize screen;
  PlatformInfo::ScreenSource screenSource;
  PlatformInfo::AdStrips bannerStrips;
};

std::string DefaultApplicationId() {
  const char* env = std::getenv("MAHJONG_APP_ID");
  if (env && *env) {
    // The environment value passes the same check as SetApplicationId; a bad one is logged and the
    // default used, so start-up goes on.
    if (PlatformInfo::IsValidApplicationId(env)) return env;
    Log::Warning(std::string("MAHJONG_APP_ID ignored (only letters, digits, '.' and '_'): ") + env);
  }
  return PlatformInfo::kDefaultApplicationId;
}

// Fields not assigned here keep their initialisers: android, a 720x1280 screen, no screen source
// and zero strips.
PlatformState MakeDefaults() {
  PlatformState state;
  state.applicationId = DefaultApplicationId();
  state.version = MAHJONG_VERSION;
  state.productName = PlatformInfo::kProductName;
  return state;
}

PlatformState& State() {
  static PlatformState state = MakeDefaults();
  return state;
}

}  // namespace

const char* PlatformKindName(PlatformKind kind) {
  switch (kind) {
    case PlatformKind::android:
      return "android";
    case PlatformKind::iphone:
      return "iphone";
    case PlatformKind::editor:
      return "editor";
  }
  // Reached only by a value outside the enumerators, such as one cast from an integer.
  return "android";
}

bool ParsePlatformKind(std::string_view text, PlatformKind& out) {
  // Matches against PlatformKindName, so each spelling lives in one place and case matters. A new
  // kind must be added to this list as well, or its name will not parse.
  for (PlatformKind kind : {PlatformKind::android, PlatformKind::iphone, PlatformKind::editor}) {
    if (text == PlatformKindName(kind)) {
      out = kind;
      return true;
    }
  }
  return false;
}

PlatformKind PlatformInfo::Kind() {
  return State().kind;
}
void PlatformInfo::SetKind(PlatformKind kind) {
  State().kind = kind;
}

// The reference points into the shared state, so a later SetApplicationId or Reset changes the
// text its holder sees; copy it to keep a value.
const std::string& PlatformInfo::ApplicationId() {
  return State().applicationId;
}

bool PlatformInfo::IsValidApplicationId(std::string_view id) {
  if (id.empty() || id.size() > 255) return false;
  for (char c : id) {
    bool ok =
        (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '_';
    if (!ok) return false;
  }
  return true;
}

bool PlatformInfo::SetApplicationId(std::string_view id) {
  if (!IsValidApplicationId(id)) {
    Log::Warning("application identifier refused (only letters, digits, '.' and '_'): " + std::string(id));
    return false;
  }
  State().applicationId = std::string(id);
  return true;
}

const std::string& PlatformInfo::Version() {
  return State().version;
}
void PlatformInfo::SetVersion(std::string_view version) {
  State().version = std::string(version);
}

const std::string& PlatformInfo::ProductName() {
  return State().productName;
}
void PlatformInfo::SetProductName(std::string_view name) {
  State().productName = std::string(name);
}

ScreenSize PlatformInfo::Screen() {
  PlatformState& state = State();
  if (state.screenSource) {
    const ScreenSize now = state.screenSource();
    // A usable answer is also stored, so a later 0x0 from a minimised window falls through to the
    // size seen last.
    if (now.width > 0 && now.height > 0) state.screen = now;
  }
  return state.screen;
}

void PlatformInfo::SetScreenSource(ScreenSource source) {
  PlatformState& state = State();
  // The outgoing source is asked once more here, so it must still be callable when it is replaced
  // or cleared.
  if (state.screenSource) state.screen = Screen();  // the last size outlives the window
  state.screenSource = std::move(source);
}

bool PlatformInfo::SetScreenSize(int width, int height) {
  if (width <= 0 || height <= 0) {
    Log::Warning("screen size refused: " + std::to_string(width) + "x" + std::to_string(height));
    return false;
  }
  // With a source set, this size lasts only until the source next gives a positive one.
  State().screen = ScreenSize{width, height};
  return true;
}

PlatformInfo::AdStrips PlatformInfo::BannerStrips() {
  return State().bannerStrips;
}

void PlatformInfo::SetBannerStrips(AdStrips strips) {
  State().bannerStrips = strips;
}

void PlatformInfo::Reset() {
  // Replaces the whole state; unlike SetScreenSource, it drops the source without asking it for a
  // last size.
  State() = MakeDefaults();
}

}  // namespace engine
