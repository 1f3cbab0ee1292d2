// `mahjong-tool prefs`: look into and edit the preference store of the data directory (--data-dir).
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/platform/Paths.h"
#include "engine/store/Prefs.h"
#include "tools/ToolCommand.h"

namespace tools {
namespace {

constexpr size_t kListWidth = 60;  // characters of a value shown by `list` without --full

constexpr const char* kUsage =
    "usage: mahjong-tool [--data-dir DIR] prefs COMMAND\n"
    "\n"
    "  list [--full]            every key with its kind and value (long values cut unless --full)\n"
    "  get KEY                  print the value under KEY (exit 1 when absent)\n"
    "                           (list and get never make the folder or the store)\n"
    "  set KEY VALUE [--int]    store VALUE as text, or as an integer with --int, and save\n"
    "  delete-all --yes         remove every key and save\n"
    "\n"
    "Words after \"--\" are taken as they stand (a value that starts with \"--\").\n";

// Returns the exit code for bad usage, so callers can report and leave in one statement.
int UsageError(const std::string& message) {
  std::fprintf(stderr, "mahjong-tool prefs: %s\n\n%s", message.c_str(), kUsage);
  return 2;
}

// The first `width` characters (UTF-8 code points) followed by "…" when the text is longer.
std::string Cut(const std::string& text, size_t width) {
  size_t characters = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    // Bytes of the form 10xxxxxx continue a UTF-8 character and are not counted, so the cut below
    // falls before a character's first byte and never inside it.
    if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) continue;
    // Compares before counting: with width 3, "abcd" is cut at 'd' to "abc…", while "abc" ends the
    // loop first and comes back whole.
    if (characters++ == width) return text.substr(0, i) + "\xE2\x80\xA6";
  }
  return text;
}

int List(engine::Prefs& prefs, bool full) {
  for (const auto& key : prefs.Keys()) {
    // The key comes straight from Keys(), which is why the result is dereferenced without a check.
    engine::PrefValue value = *prefs.Find(key);
    std::string shown = EscapeForLine(value.text);
    // The cut follows the escaping, so the width counts characters as shown, not as stored.
    if (!full) shown = Cut(shown, kListWidth);
    PrintText(EscapeForLine(key) + "\t" + engine::PrefKindName(value.kind) + "\t" + shown + "\n");
  }
  return 0;
}

// Tests for the key first, so that a missing key gives an error and not a blank line. The value is
// printed without the escaping that `list` applies.
int Get(engine::Prefs& prefs, const std::string& key) {
  if (!prefs.HasKey(key)) {
    std::fprintf(stderr, "mahjong-tool prefs: no key '%s' in %s\n", key.c_str(), prefs.FilePath().c_str());
    return 1;
  }
  PrintText(prefs.GetString(key) + "\n");
  return 0;
}

int Set(engine::Prefs& prefs, const std::string& key, const std::string& text, bool asInt) {
  if (asInt) {
    int number = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), number);
    // The whole text must be used up: "12x" stops at 'x' and is refused. from_chars also takes no
    // leading space or plus sign, and reports a value outside the range of int through ec.
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) {
      return UsageError("'" + text + "' is not a 32-bit integer");
    }
    prefs.SetInt(key, number);
  } else {
    prefs.SetString(key, text);
  }
  return prefs.Save() ? 0 : 1;
}

int DeleteAll(engine::Prefs& prefs) {
  // Counted before the removal, since the message below needs the number of keys there were.
  size_t count = prefs.Keys().size();
  prefs.DeleteAll();
  // The message claims a deletion only once the save has succeeded.
  if (!prefs.Save()) return 1;
  PrintText("deleted " + std::to_string(count) + " key(s) from " + prefs.FilePath().string() + "\n");
  return 0;
}

int RunPrefs(const std::vector<std::string>& args) {
  std::vector<std::string> words;
  bool full = false, asInt = false, yes = false, optionsEnded = false;
  for (const auto& arg : args) {
    if (optionsEnded) {
      words.push_back(arg);
    } else if (arg == "--") {
      optionsEnded = true;  // what follows is taken as is, so a value may start with "--"
    } else if (arg == "--help" || arg == "-h") {
      PrintText(kUsage);
      return 0;
    } else if (arg == "--full") {
      full = true;
    } else if (arg == "--int") {
      asInt = true;
    } else if (arg == "--yes") {
      yes = true;
    } else if (arg.size() > 1 && arg.rfind("--", 0) == 0) {
      return UsageError("unknown option '" + arg + "'");
    } else {
      words.push_back(arg);
    }
  }
  if (words.empty()) return UsageError("missing command");
  const std::string& command = words[0];
  struct Shape {
    const char* name;
    size_t words;
  };
  static constexpr Shape kShapes[] = {{"list", 1}, {"get", 2}, {"set", 3}, {"delete-all", 1}};
  bool known = false;
  for (const Shape& shape : kShapes) {
    if (command != shape.name) continue;
    known = true;
    if (words.size() != shape.words) return UsageError("wrong number of arguments for '" + command + "'");
  }
  if (!known) return UsageError("unknown command '" + command + "'");
  if ((full && command != "list") || (asInt && command != "set") || (yes && command != "delete-all")) {
    return UsageError("option does not apply to '" + command + "'");
  }
  if (command == "delete-all" && !yes) {
    return UsageError("delete-all removes every saved value; add --yes to do it");
  }

  // Reading never makes a store: a folder without one holds no keys.
  const std::filesystem::path store = engine::Paths::DataDir() / engine::Prefs::kFileName;
  if (std::error_code ec; (command == "list" || command == "get") && !std::filesystem::exists(store, ec)) {
    if (command == "list") return 0;
    std::fprintf(stderr, "mahjong-tool prefs: no key '%s' in %s (nothing was saved there)\n",
                 words[1].c_str(), store.c_str());
    return 1;
  }
  auto prefs = engine::Prefs::Open(engine::Paths::DataDir());
  if (!prefs->OpenError().empty()) {
    // Listing or reading an empty stand-in would claim the store holds nothing.
    std::fprintf(stderr, "mahjong-tool prefs: the store in %s cannot be written or read: %s\n",
                 engine::Paths::DataDir().c_str(), prefs->OpenError().c_str());
    return 1;
  }
  if (command == "list") return List(*prefs, full);
  if (command == "get") return Get(*prefs, words[1]);
  if (command == "set") return Set(*prefs, words[1], words[2], asInt);
  return DeleteAll(*prefs);
}

// `list` and `get` only read (the first word that is not an option names the command).
bool PrefsReadsOnly(const std::vector<std::string>& args) {
  for (const std::string& arg : args) {
    if (arg.rfind("--", 0) == 0) continue;
    return arg == "list" || arg == "get";
  }
  return false;
}

const ToolCommand::Registrar kRegistrar("prefs", "list, get, set or delete the saved preferences", RunPrefs,
                                        PrefsReadsOnly);

}  // namespace
}  // namespace tools
