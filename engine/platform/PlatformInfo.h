// Facts about the device the game presents itself as: platform kind, application identifier, version,
// product name and screen size. One process-wide set, filled at start (command line, env, the window)
// and read everywhere; tests call Reset(). Main thread.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace engine {

// The desktop build stands in for the phone, so it reports `android` unless told otherwise.
enum class PlatformKind { android, iphone, editor };

const char* PlatformKindName(PlatformKind kind);
// Reads "android", "iphone" or "editor"; false (and `out` untouched) for anything else.
bool ParsePlatformKind(std::string_view text, PlatformKind& out);

struct ScreenSize {
  int width = 720;
  int height = 1280;
};

class PlatformInfo {
 public:
  static constexpr const char* kDefaultApplicationId = "com.mirelo.mahjong";
  static constexpr const char* kProductName = "Mahjong Solitaire";

  static PlatformKind Kind();
  static void SetKind(PlatformKind kind);

  // The package name: $MAHJONG_APP_ID when set and well-formed, else the default. Only letters, digits,
  // '.' and '_' are accepted, since it goes into store links and request addresses.
  static const std::string& ApplicationId();
  static bool SetApplicationId(std::string_view id);
  static bool IsValidApplicationId(std::string_view id);

  static const std::string& Version();
  static void SetVersion(std::string_view version);

  static const std::string& ProductName();
  static void SetProductName(std::string_view name);

  // The size of the screen the game is drawn on, in pixels.
  static ScreenSize Screen();
  // Refuses sizes that are not positive (logged), keeping the previous one.
  static bool SetScreenSize(int width, int height);
  // Where a real screen's size comes from (the desktop window): asked on every Screen() call, so a
  // resize shows at once. An answer without a size (a minimised window) keeps the last size. Set by the
  // front-end that owns the window, cleared (empty function) before the window goes.
  using ScreenSource = std::function<ScreenSize()>;
  static void SetScreenSource(ScreenSource source);

  // The strips at the top and bottom of the canvas that banner ads take, in canvas units: the app lays
  // its own screens out in what is left. Set by the ad networks' views, zero without a banner.
  struct AdStrips {
    float top = 0;
    float bottom = 0;
    bool operator==(const AdStrips&) const = default;
  };
  static AdStrips BannerStrips();
  static void SetBannerStrips(AdStrips strips);

  // Back to the defaults (re-reading $MAHJONG_APP_ID).
  static void Reset();
};

}  // namespace engine
