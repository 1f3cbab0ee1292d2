#include "app/core/CommandLine.h"

#include <cctype>
#include <charconv>
#include <cstdio>

#include "engine/log/Log.h"
#include "engine/platform/FloatChars.h"
#include "game/themes/TileThemeTable.h"

namespace app {
namespace {

// Comparing `end` with the end of the text is what refuses "12x", where from_chars stops happily
// after 12. A minus sign is accepted, while a leading space, a plus sign or an overflowing number
// fails. `out` may already hold the 12 when this returns false, so callers must look at the result
// first.
bool ParseInt(const std::string& text, long long& out) {
  if (text.empty()) return false;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size();
}

bool ParseSeconds(const std::string& text, double& out) {
  if (text.empty()) return false;
  auto [end, ec] = engine::FloatFromChars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size() && out >= 0 && out < 1e7;
}

// Splits at the first 'x', so "531x944" gives 531 and 944, while "531x944x2" fails because "944x2"
// is not a number. The bounds also keep both casts to int in range, and `w` and `h` change only on
// success.
bool ParseWindow(const std::string& text, int& w, int& h) {
  size_t x = text.find('x');
  if (x == std::string::npos) return false;
  long long a = 0, b = 0;
  if (!ParseInt(text.substr(0, x), a) || !ParseInt(text.substr(x + 1), b)) return false;
  if (a < 90 || b < 160 || a > 16384 || b > 16384) return false;
  w = static_cast<int>(a);
  h = static_cast<int>(b);
  return true;
}

// "--name" or "-h": what a value given in the next argument can never be.
bool IsOptionName(const std::string& arg) {
  // A bare "--" and a negative number such as "-5" are not option names, so they reach the
  // option's own parser and get its more exact message.
  return (arg.size() > 2 && arg.rfind("--", 0) == 0) || arg == "-h";
}

// `month` must be 1..12, since it indexes the table. 2000 and 2024 are leap years, 1900 is not.
int DaysInMonth(int year, int month) {
  static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : days[month - 1];
}

}  // namespace

// The length is tested first because it makes the fixed positions after it valid to read. `out` is
// written only once every check has passed.
bool ParseLocalMoment(const std::string& text, LocalMoment& out) {
  // Exactly YYYY-MM-DDTHH:MM.
  if (text.size() != 16 || text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':')
    return false;
  long long y, mo, d, h, mi;
  if (!ParseInt(text.substr(0, 4), y) || !ParseInt(text.substr(5, 2), mo) ||
      !ParseInt(text.substr(8, 2), d) || !ParseInt(text.substr(11, 2), h) ||
      !ParseInt(text.substr(14, 2), mi))
    return false;
  if (y < 1970 || y > 9999 || mo < 1 || mo > 12 || h > 23 || mi > 59 || d < 1) return false;
  // Must follow the month check, as DaysInMonth indexes with it. 2024-02-29 passes and 2023-02-29
  // is refused.
  if (d > DaysInMonth(static_cast<int>(y), static_cast<int>(mo))) return false;
  out = {static_cast<int>(y), static_cast<int>(mo), static_cast<int>(d), static_cast<int>(h),
         static_cast<int>(mi)};
  return true;
}

CommandLineResult ParseCommandLine(const std::vector<std::string>& args) {
  CommandLineResult r;
  AppOptions& o = r.options;
  auto error = [&](const std::string& text) { r.errors.push_back(text); };
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Options with a value take it from the next argument or after "=".
    std::string name = a, value;
    bool inlineValue = false;
    if (size_t eq = a.find('='); a.rfind("--", 0) == 0 && eq != std::string::npos) {
      name = a.substr(0, eq);
      value = a.substr(eq + 1);
      inlineValue = true;
    }
    auto takeValue = [&]() -> bool {
      if (inlineValue) return true;
      if (i + 1 >= args.size()) {
        error(name + " needs a value");
        return false;
      }
      // A forgotten value must not swallow the next option ("--screenshot --headless"); that option
      // is then read as itself. A value meant to start with "--" can still be given after "=".
      if (IsOptionName(args[i + 1])) {
        error(name + " needs a value, not the option '" + args[i + 1] + "'");
        return false;
      }
      value = args[++i];
      return true;
    };
    if (name == "--help" || name == "-h") {
      o.help = true;
    } else if (name == "--version") {
      o.version = true;
    } else if (name == "--headless") {
      o.headless = true;
    } else if (name == "--demo") {
      o.demo = true;
    } else if (name == "--startup-report") {
      o.startupReport = true;
    } else if (name == "--frame-report") {
      o.frameReport = true;
    } else if (name == "--renderer") {
      if (takeValue()) {
        if (value == "auto" || value == "software" || value == "accelerated")
          o.renderer = value;
        else
          error("--renderer must be auto, software or accelerated, not '" + value + "'");
      }
    } else if (name == "--gallery") {
      o.gallery = true;
    } else if (name == "--developer") {
      o.developer = true;
    } else if (name == "--play") {
      if (takeValue()) {
        AppOptions::PlayTarget target;
        std::string why;
        if (ParsePlayTarget(value, target, why))
          o.play = target;
        else
          error(why);
      }
    } else if (name == "--services") {
      if (takeValue()) {
        if (IsServicesAddress(value))
          o.services = value;
        else
          error("--services needs an http:// or https:// address, not '" + value + "'");
      }
    } else if (name == "--theme") {
      if (takeValue()) {
        long long n = 0;
        if (ParseInt(value, n) && n >= 1 && n <= TileThemeTable::kCount)
          o.theme = static_cast<int>(n);
        else
          error("--theme takes a tile theme 1.." + std::to_string(TileThemeTable::kCount) + " (" +
                ThemeNames() + "), not '" + value + "'");
      }
    } else if (name == "--ad-networks") {
      // Read when the ad networks start; a file that cannot be used is reported then and the defaults kept.
      if (takeValue()) {
        if (value.empty()) error("--ad-networks needs a file");
        o.adNetworks = value;
      }
    } else if (name == "--data-dir") {
      if (takeValue()) {
        if (value.empty()) error("--data-dir needs a folder");
        o.dataDir = value;
      }
    } else if (name == "--platform") {
      if (takeValue()) {
        if (value == "android" || value == "iphone" || value == "editor")
          o.platform = value;
        else
          error("--platform must be android, iphone or editor, not '" + value + "'");
      }
    } else if (name == "--seed") {
      if (takeValue()) {
        unsigned long long s = 0;
        auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), s);
        if (value.empty() || ec != std::errc() || end != value.data() + value.size())
          error("--seed needs a non-negative integer, not '" + value + "'");
        else
          o.seed = s;
      }
    } else if (name == "--now") {
      if (takeValue()) {
        LocalMoment m;
        if (ParseLocalMoment(value, m))
          o.now = m;
        else
          error("--now needs a local time YYYY-MM-DDTHH:MM, not '" + value + "'");
      }
    } else if (name == "--window") {
      if (takeValue() && !ParseWindow(value, o.windowWidth, o.windowHeight))
        error("--window needs WIDTHxHEIGHT (at least 90x160), not '" + value + "'");
    } else if (name == "--script") {
      if (takeValue()) o.script = value;
    } else if (name == "--dump-targets") {
      if (takeValue()) {
        o.dumpTargets = value;
        if (value.empty()) error("--dump-targets needs a file");
      }
    } else if (name == "--log-time") {
      o.logTime = true;
    } else if (name == "--screenshot") {
      if (takeValue()) o.screenshot = value;
    } else if (name == "--after") {
      if (takeValue() && !ParseSeconds(value, o.screenshotAfter))
        error("--after needs seconds, not '" + value + "'");
    } else if (name == "--quit-after") {
      double s = 0;
      if (takeValue()) {
        if (ParseSeconds(value, s))
          o.quitAfter = s;
        else
          error("--quit-after needs seconds, not '" + value + "'");
      }
    } else if (name == "--demo-dir" || name == "--screenshot-dir") {
      if (takeValue()) o.demoDir = value;
    } else if (name == "--log-level") {
      if (takeValue()) {
        engine::LogLevel level;
        if (engine::ParseLogLevel(value, level)) {
          o.logLevel = value;
          o.logLevelGiven = true;
        } else {
          error("--log-level must be debug, info, warning or error, not '" + value + "'");
        }
      }
    } else {
      error("unknown argument '" + a + "'");
    }
  }
  if (o.demo && !o.script.empty()) error("--demo and --script cannot be used together");
  return r;
}

bool IsServicesAddress(const std::string& url) {
  std::string::size_type host = url.rfind("http://", 0) == 0 ? 7 : url.rfind("https://", 0) == 0 ? 8 : 0;
  if (host == 0 || url.size() <= host || url[host] == '/') return false;
  // Refuses spaces, control characters and DEL anywhere in the address. Without the unsigned cast,
  // bytes of non-ASCII text would be negative where char is signed and would be refused too.
  for (char c : url) {
    if (static_cast<unsigned char>(c) <= ' ' || c == 0x7f) return false;
  }
  return true;
}

std::string ThemeNames() {
  std::string names;
  for (int n = 1; n <= TileThemeTable::kCount; ++n) {
    std::string title(TileThemeTable::Find(n)->title);
    for (char& c : title) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    names += (n > 1 ? ", " : "") + std::to_string(n) + " " + title;
  }
  return names;
}

std::string CommandLineHelp() {
  return "usage: mahjong [options]\n"
         "\n"
         "  --data-dir DIR         keep saved data in DIR (default $XDG_DATA_HOME/mahjong)\n"
         "  --platform KIND        android (default), iphone or editor\n"
         "  --services URL         one server for every services endpoint (gate, remote settings, CDN,\n"
         "                         catalogue), e.g. http://127.0.0.1:8080 from mahjong-services; also\n"
         "                         $MAHJONG_SERVICES (the option wins); without one no server is asked:\n"
         "                         no ads and no promotion (the retention notification still works)\n"
         "  --ad-networks FILE     how the simulated ad networks behave (default\n"
         "                         resources/AdNetworks/networks.json)\n"
         "  --seed N               seed of the random source, to reproduce a deal\n"
         "  --now YYYY-MM-DDTHH:MM start the local clock at this moment\n"
         "  --window WxH           window size in pixels\n"
         "  --headless             no window and no audio; fixed steps as fast as possible\n"
         "  --script FILE          run the steps in FILE (see app/README.md), exit non-zero on a failed "
         "step\n"
         "  --screenshot FILE      write a PNG of the screen after --after seconds (default 1)\n"
         "  --after SECONDS        when --screenshot is taken\n"
         "  --quit-after SECONDS   quit after this much game time\n"
         "  --demo                 play the built-in demo, write screenshots, quit\n"
         "  --demo-dir DIR         where --demo writes its screenshots (default: a new temporary folder);\n"
         "  --screenshot-dir DIR   the same\n"
         "  --log-level LEVEL      debug, info, warning or error; holds over the game's own filter\n"
         "                         (without it: info, errors only once the game has loaded)\n"
         "  --log-time             begin each log line with the game clock's seconds since start\n"
         "  --dump-targets FILE    keep FILE listing the buttons and tiles on screen with their window\n"
         "                         rectangles, rewritten when they change (for tests that click)\n"
         "  --play MODE:LEVEL      open the game screen on a level (also daily:D:LEVEL)\n"
         "  --theme N              use tile theme N (" +
         ThemeNames() +
         "), saved as chosen\n"
         "  --startup-report       print how long the first screen took to take input, and the renderer\n"
         "  --renderer KIND        auto (default: software where OpenGL is a software rasterizer),\n"
         "                         software or accelerated\n"
         "  --frame-report         print the CPU time per frame over the run when it ends\n"
         "  --gallery              show the dialog framework's gallery (developers)\n"
         "  --developer            open the developer panel on the home screen: ad test switches, and\n"
         "                         a button that deletes all saved progress and quits\n"
         "  --help, --version\n"
         "\n"
         "Without a display set SDL_VIDEODRIVER=offscreen (or dummy) or use --headless.\n";
}

// Strips an optional "daily:" and then expects exactly two numbers, so "daily:2:40" becomes {2,
// 40} with `daily` set. The shape is checked first, then the mode, then the level, and the first
// failure alone sets `error`.
bool ParsePlayTarget(const std::string& text, AppOptions::PlayTarget& out, std::string& error) {
  std::vector<int> numbers;
  std::string rest = text;
  bool daily = false;
  if (rest.rfind("daily:", 0) == 0) {
    daily = true;
    rest = rest.substr(6);
  }
  bool wellFormed = true;
  size_t start = 0;
  while (wellFormed) {
    size_t colon = rest.find(':', start);
    std::string part = rest.substr(start, colon == std::string::npos ? std::string::npos : colon - start);
    // Digits only and at most four of them, so std::stoi cannot throw. An empty part fails too,
    // which refuses "3:" and ":12"; "3:12:1" passes here and is caught by the count of numbers.
    wellFormed =
        !part.empty() && part.size() <= 4 && part.find_first_not_of("0123456789") == std::string::npos;
    if (wellFormed) numbers.push_back(std::stoi(part));
    if (colon == std::string::npos) break;
    start = colon + 1;
  }
  if (!wellFormed || numbers.size() != 2) {
    error = "--play takes MODE:LEVEL (mode 1..20) or daily:D:LEVEL (D 1..3), not '" + text + "'";
    return false;
  }
  const int mode = numbers[0], level = numbers[1];
  const int modes = daily ? kPlayDailyDifficulties : kPlayModes;
  if (mode < 1 || mode > modes) {
    error = daily ? "--play: daily difficulty " + std::to_string(mode) +
                        " is out of range: difficulties are 1.." + std::to_string(modes)
                  : "--play: mode " + std::to_string(mode) + " is out of range: modes are 1.." +
                        std::to_string(modes);
    return false;
  }
  // The game would build an empty board for a level its pack does not hold.
  const int levels = daily ? kPlayDailyLevels : kPlayModeLevels;
  // The limit depends on the kind: "3:61" is refused with 60 levels to a mode, while "daily:3:61"
  // is within 124.
  if (level < 1 || level > levels) {
    error = "--play: level " + std::to_string(level) + " is out of range: " +
            (daily ? "daily levels are 1.." : "mode " + std::to_string(mode) + " has levels 1..") +
            std::to_string(levels);
    return false;
  }
  out.daily = daily;
  out.mode = mode;
  out.level = level;
  return true;
}

}  // namespace app
