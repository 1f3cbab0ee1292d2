// The bridge to the phone's own side: the list of installed application packages and "move the task to
// the background". On the desktop the package list comes from $MAHJONG_INSTALLED_PACKAGES (comma
// separated, for testing) and the move to the background runs a hook the front-end sets (it minimises the
// window); without a hook it only logs. Both are replaceable for tests. Main thread.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class PhoneBridge {
 public:
  using PackageSource = std::function<std::vector<std::string>()>;
  using Hook = std::function<void()>;

  // The installed packages, in the order the system lists them.
  static std::vector<std::string> InstalledPackages();
  // An empty function restores the default source (the environment setting).
  static void SetPackageSource(PackageSource source);
  // "a, b,,c" -> a, b, c: names are trimmed, empty ones dropped.
  static std::vector<std::string> ParsePackageList(std::string_view text);

  // Sends the app to the background; it keeps running.
  static void MoveTaskToBack();
  static void SetMoveTaskToBackHook(Hook hook);

  // Default source and no hook.
  static void Reset();
};

}  // namespace engine
