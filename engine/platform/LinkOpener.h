// Opens a link in the system's browser or store: on the desktop it runs xdg-open with an argument vector
// (never a shell). Only http, https and market links pass; a market details link becomes the store's web
// page. The launch is injectable so tests see the argument vector without running anything. Main thread.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class LinkOpener {
 public:
  // Receives the argument vector (argv[0] is the program); true when it was started.
  using Launcher = std::function<bool(const std::vector<std::string>& argv)>;

  // Checks and maps the link, then launches it. True when the link was accepted and started (or only
  // logged because opening is disabled); false when refused or the launch failed, with a log line.
  static bool Open(std::string_view link);

  // The checks and mapping alone: the address that would be opened, or false with the reason.
  static bool Resolve(std::string_view link, std::string& target, std::string& reason);

  // An empty function restores the default launcher (fork and exec of xdg-open).
  static void SetLauncher(Launcher launcher);
  // When disabled, accepted links are only logged. Defaults to $MAHJONG_NO_OPEN == "1".
  static void SetOpenDisabled(bool disabled);
  static bool OpenDisabled();
  // Default launcher and the environment's disabled setting.
  static void Reset();

  // What the default launcher does: double fork so no child is left to reap, exec the program in the
  // grandchild; a failed exec is reported back through a close-on-exec pipe.
  static bool LaunchDetached(const std::vector<std::string>& argv);
};

}  // namespace engine
