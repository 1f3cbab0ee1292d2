#include "engine/platform/LinkOpener.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "engine/log/Log.h"

namespace engine {
namespace {

constexpr size_t kMaxLinkLength = 2048;
constexpr std::string_view kMarketDetails = "market://details?id=";
constexpr std::string_view kStorePage = "https://play.google.com/store/apps/details?id=";

struct OpenerState {
  LinkOpener::Launcher launcher;
  bool disabled = false;
};

bool DisabledByEnv() {
  const char* env = std::getenv("MAHJONG_NO_OPEN");
  return env && std::string_view(env) == "1";
}

// Built on first use, which is when the environment is read; a later change of the variable is
// seen only after Reset.
OpenerState& State() {
  static OpenerState state{{}, DisabledByEnv()};
  return state;
}

bool IsAlnum(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// The characters RFC 3986 allows in a URI (unreserved, reserved and '%'). Spaces, control characters,
// quotes, angle brackets and bytes above 0x7f are not among them.
bool IsUriChar(char c) {
  if (IsAlnum(c)) return true;
  return std::string_view("-._~:/?#[]@!$&'()*+,;=%").find(c) != std::string_view::npos;
}

// What may follow the package name of a store link: further query parameters such as "&referrer=...",
// which the promotion links carry, made of unreserved characters, '%', '=', '&' and '+'.
bool IsQueryTailChar(char c) {
  return IsAlnum(c) || std::string_view("-._~%=&+").find(c) != std::string_view::npos;
}

// Only `text` is folded to lower case, so `prefix` must be given in lower case.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    char c = text[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != prefix[i]) return false;
  }
  return true;
}

// Returns false so that a check can set its reason and leave in one statement.
bool Refuse(std::string& reason, const char* why) {
  reason = why;
  return false;
}

}  // namespace

bool LinkOpener::Resolve(std::string_view link, std::string& target, std::string& reason) {
  if (link.empty()) return Refuse(reason, "empty link");
  // Counted in bytes; a link of exactly 2048 still passes.
  if (link.size() > kMaxLinkLength) return Refuse(reason, "link too long");
  // A program could take an argument with a leading '-' for an option. The scheme test would
  // refuse it too, but with a less exact reason.
  if (link.front() == '-') return Refuse(reason, "link starts with '-'");
  for (char c : link) {
    if (!IsUriChar(c)) return Refuse(reason, "link has a character not allowed in an address");
  }
  size_t hostStart = 0;
  if (StartsWithNoCase(link, "http://")) {
    hostStart = 7;
  } else if (StartsWithNoCase(link, "https://")) {
    hostStart = 8;
  } else if (StartsWithNoCase(link, "market://")) {
    // This comparison is exact, while the scheme test above ignores case, so a store link must
    // have this part in lower case.
    if (link.substr(0, kMarketDetails.size()) != kMarketDetails) {
      return Refuse(reason, "only market://details?id= links are opened");
    }
    std::string_view rest = link.substr(kMarketDetails.size());
    // Finds where the package name ends: for "com.example.app&referrer=x" idEnd is 15 and the tail
    // starts at '&'.
    size_t idEnd = 0;
    while (idEnd < rest.size() && (IsAlnum(rest[idEnd]) || rest[idEnd] == '.' || rest[idEnd] == '_')) ++idEnd;
    if (idEnd == 0) return Refuse(reason, "store link has no package name");
    std::string_view tail = rest.substr(idEnd);
    if (!tail.empty()) {
      if (tail.front() != '&')
        return Refuse(reason, "store link package name has a character outside [A-Za-z0-9._]");
      for (char c : tail) {
        if (!IsQueryTailChar(c)) return Refuse(reason, "store link parameters have a character not allowed");
      }
    }
    // The package name and its parameters are carried over unchanged; only the part before them is
    // swapped.
    target = std::string(kStorePage) + std::string(rest);
    return true;
  } else {
    return Refuse(reason, "only http, https and market links are opened");
  }
  std::string_view afterScheme = link.substr(hostStart);
  // The end of the link or one of / ? # directly after the scheme would close the host part before
  // it began.
  if (afterScheme.empty() || afterScheme.front() == '/' || afterScheme.front() == '?' ||
      afterScheme.front() == '#') {
    return Refuse(reason, "link has no host");
  }
  target = std::string(link);
  return true;
}

bool LinkOpener::Open(std::string_view link) {
  std::string target;
  std::string reason;
  if (!Resolve(link, target, reason)) {
    // Cut to 200 bytes, since a refused link can be of any length.
    Log::Warning("link refused (" + reason + "): " + std::string(link.substr(0, 200)));
    return false;
  }
  OpenerState& state = State();
  // Tested after Resolve, so a bad link returns false even while opening is disabled.
  if (state.disabled) {
    Log::Info("link not opened (opening disabled): " + target);
    return true;
  }
  std::vector<std::string> argv{"xdg-open", target};
  bool started = state.launcher ? state.launcher(argv) : LaunchDetached(argv);
  if (!started) {
    Log::Warning("link could not be opened: " + target);
    return false;
  }
  Log::Info("link opened: " + target);
  return true;
}

void LinkOpener::SetLauncher(Launcher launcher) {
  State().launcher = std::move(launcher);
}
void LinkOpener::SetOpenDisabled(bool disabled) {
  State().disabled = disabled;
}
bool LinkOpener::OpenDisabled() {
  return State().disabled;
}

void LinkOpener::Reset() {
  State().launcher = nullptr;
  State().disabled = DisabledByEnv();
}

#ifdef __EMSCRIPTEN__
// In the browser the link (the last argument, already through Resolve) opens in a new tab, cut off from
// the game's page.
bool LinkOpener::LaunchDetached(const std::vector<std::string>& argv) {
  if (argv.empty()) return false;
  // With noopener the browser hands back no window, as it does for a blocked popup: only a thrown error
  // counts as not opened.
  const int opened = EM_ASM_INT(
      {
        try {
          window.open(UTF8ToString($0), '_blank', 'noopener,noreferrer');
          return 1;
        } catch (e) {
          return 0;
        }
      },
      argv.back().c_str());
  return opened == 1;
}
#else
bool LinkOpener::LaunchDetached(const std::vector<std::string>& argv) {
  if (argv.empty()) return false;
  // Everything the children use is prepared before fork: after it only async-signal-safe calls.
  std::vector<char*> args;
  args.reserve(argv.size() + 1);
  for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);

  int pipeFds[2];
  if (::pipe2(pipeFds, O_CLOEXEC) != 0) {
    Log::Warning(std::string("could not start ") + argv[0] + ": " + std::strerror(errno));
    return false;
  }
  pid_t child = ::fork();
  if (child < 0) {
    int err = errno;
    ::close(pipeFds[0]);
    ::close(pipeFds[1]);
    Log::Warning(std::string("could not start ") + argv[0] + ": " + std::strerror(err));
    return false;
  }
  if (child == 0) {
    ::close(pipeFds[0]);
    ::setsid();
    pid_t grandchild = ::fork();
    if (grandchild == 0) {
      ::execvp(args[0], args.data());
      int err = errno;
      ssize_t ignored = ::write(pipeFds[1], &err, sizeof err);
      (void)ignored;
      ::_exit(127);
    }
    ::_exit(grandchild < 0 ? 1 : 0);
  }
  ::close(pipeFds[1]);
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  int execError = 0;
  ssize_t got;
  do {
    got = ::read(pipeFds[0], &execError, sizeof execError);
  } while (got < 0 && errno == EINTR);
  ::close(pipeFds[0]);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    Log::Warning(std::string("could not start ") + argv[0] + ": fork failed");
    return false;
  }
  if (got == static_cast<ssize_t>(sizeof execError)) {
    Log::Warning(std::string("could not start ") + argv[0] + ": " + std::strerror(execError));
    return false;
  }
  return true;
}
#endif

}  // namespace engine
