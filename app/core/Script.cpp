#include "app/core/Script.h"

#include <charconv>
#include <cmath>
#include <map>

#include "engine/platform/FloatChars.h"

namespace app {
namespace {

// The end offset counts from the start of the trimmed line and lies past a closing quote, so the
// parser can take the raw rest of the line from there.
struct Word {
  std::string text;
  size_t end = 0;  // offset after the word
};

// Reads the next word from `line` at `pos`; false at the end of the line. `error` is set for an
// unterminated quote.
bool NextWord(std::string_view line, size_t& pos, Word& out, std::string& error) {
  while (pos < line.size() && (line[pos] == ' ' || line[pos] == '\t')) ++pos;
  if (pos >= line.size()) return false;
  out.text.clear();
  if (line[pos] == '"') {
    ++pos;
    while (pos < line.size() && line[pos] != '"') {
      char c = line[pos];
      // A backslash takes the next character as it stands, apart from n, which becomes a newline.
      // At the very end of the line it stays as text, and the line then fails as unterminated.
      if (c == '\\' && pos + 1 < line.size()) {
        char n = line[++pos];
        out.text.push_back(n == 'n' ? '\n' : n);
      } else {
        out.text.push_back(c);
      }
      ++pos;
    }
    if (pos >= line.size()) {
      error = "unterminated quote";
      return false;
    }
    // Skips the closing quote. No blank is needed after it, so "a"b reads as the two words a and
    // b, while a quote inside an unquoted word such as it"s is plain text.
    ++pos;
  } else {
    while (pos < line.size() && line[pos] != ' ' && line[pos] != '\t') out.text.push_back(line[pos++]);
  }
  out.end = pos;
  return true;
}

bool ToFloat(const std::string& s, double& out) {
  if (s.empty()) return false;
  auto [end, ec] = engine::FloatFromChars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && end == s.data() + s.size() && std::isfinite(out);
}

bool ToInt(const std::string& s, int& out) {
  if (s.empty()) return false;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  // 1.5 stops at the point and is refused; a value too large for int comes back with an error
  // code.
  return ec == std::errc() && end == s.data() + s.size();
}

// Also drops a trailing carriage return, so scripts with CRLF line ends parse alike.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

}  // namespace

// These spellings match the table in ParseScript, so log and failure lines name a step as the
// script wrote it; a new kind needs an entry in both.
const char* StepKindName(StepKind kind) {
  switch (kind) {
    case StepKind::Wait:
      return "wait";
    case StepKind::Frames:
      return "frames";
    case StepKind::Click:
      return "click";
    case StepKind::Tap:
      return "tap";
    case StepKind::Drag:
      return "drag";
    case StepKind::Back:
      return "back";
    case StepKind::Shot:
      return "shot";
    case StepKind::ExpectVisible:
      return "expect-visible";
    case StepKind::ExpectHidden:
      return "expect-hidden";
    case StepKind::ExpectText:
      return "expect-text";
    case StepKind::Call:
      return "call";
    case StepKind::Say:
      return "say";
    case StepKind::CloseAd:
      return "close-ad";
    case StepKind::Quit:
      return "quit";
  }
  return "?";
}

Script ParseScript(std::string_view text) {
  static const std::map<std::string, StepKind, std::less<>> kinds = {
      {"wait", StepKind::Wait},
      {"frames", StepKind::Frames},
      {"click", StepKind::Click},
      {"tap", StepKind::Tap},
      {"drag", StepKind::Drag},
      {"back", StepKind::Back},
      {"shot", StepKind::Shot},
      {"expect-visible", StepKind::ExpectVisible},
      {"expect-hidden", StepKind::ExpectHidden},
      {"expect-text", StepKind::ExpectText},
      {"call", StepKind::Call},
      {"say", StepKind::Say},
      {"close-ad", StepKind::CloseAd},
      {"quit", StepKind::Quit}};
  Script script;
  int lineNo = 0;
  size_t start = 0;
  // With <=, text ending in a newline yields one more empty line, which is skipped; after the last
  // line start becomes size + 1 and ends the loop.
  while (start <= text.size()) {
    size_t nl = text.find('\n', start);
    std::string_view line =
        text.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start);
    start = nl == std::string_view::npos ? text.size() + 1 : nl + 1;
    ++lineNo;
    line = Trim(line);
    if (line.empty() || line.front() == '#') continue;

    auto fail = [&](const std::string& message) { script.errors.push_back({lineNo, message}); };
    std::vector<Word> words;
    std::string quoteError;
    size_t pos = 0;
    Word w;
    while (NextWord(line, pos, w, quoteError)) words.push_back(w);
    if (!quoteError.empty()) {
      fail(quoteError);
      continue;
    }
    // words[0] exists here: the trimmed line is not empty, so NextWord has either given a word or
    // set quoteError.
    auto it = kinds.find(words[0].text);
    if (it == kinds.end()) {
      fail("unknown step '" + words[0].text + "'");
      continue;
    }
    ScriptStep step;
    step.kind = it->second;
    step.line = lineNo;
    const std::string name = words[0].text;
    size_t args = words.size() - 1;
    auto want = [&](size_t n, const char* usage) {
      if (args == n) return true;
      fail(name + " takes " + usage);
      return false;
    };
    bool good = true;
    switch (step.kind) {
      case StepKind::Wait:
        if ((good = want(1, "SECONDS"))) {
          good = ToFloat(words[1].text, step.seconds) && step.seconds >= 0;
          if (!good) fail("wait needs seconds >= 0, not '" + words[1].text + "'");
        }
        break;
      case StepKind::Frames:
        if ((good = want(1, "N"))) {
          // ScriptRunner casts the count to unsigned, where a negative one would become a huge
          // wait.
          good = ToInt(words[1].text, step.frames) && step.frames >= 0;
          if (!good) fail("frames needs a count >= 0, not '" + words[1].text + "'");
        }
        break;
      case StepKind::Click:
      case StepKind::ExpectVisible:
      case StepKind::ExpectHidden:
        if ((good = want(1, "NODE/PATH"))) step.path = words[1].text;
        break;
      case StepKind::Shot:
        if ((good = want(1, "FILE.png"))) step.path = words[1].text;
        break;
      case StepKind::Tap:
      case StepKind::Drag: {
        // The index of the first number: "tap 10 20" has its numbers at words 1 and 2, "drag List
        // 0 -200" at words 2 and 3, after the path.
        size_t first = step.kind == StepKind::Drag ? 2 : 1;
        if ((good = want(first + 1, step.kind == StepKind::Drag ? "NODE/PATH DX DY" : "X Y"))) {
          if (step.kind == StepKind::Drag) step.path = words[1].text;
          double a = 0, b = 0;
          good = ToFloat(words[first].text, a) && ToFloat(words[first + 1].text, b);
          if (!good)
            fail(name + " needs two numbers, not '" + words[first].text + " " + words[first + 1].text + "'");
          step.x = static_cast<float>(a);
          step.y = static_cast<float>(b);
        }
        break;
      }
      case StepKind::ExpectText:
        if (args < 2) {
          fail("expect-text takes NODE/PATH TEXT");
          good = false;
        } else {
          step.path = words[1].text;
          // One quoted word is taken as written; otherwise the rest of the line.
          std::string_view rest = Trim(line.substr(words[1].end));
          // Text such as "one" two makes three arguments, so it is kept raw with its quotes. rest
          // cannot be empty, because a second argument exists.
          step.text = args == 2 && rest.front() == '"' ? words[2].text : std::string(rest);
        }
        break;
      case StepKind::Call:
        if (args < 1) {
          fail("call takes ACTION [ARGUMENT...]");
          good = false;
        } else {
          step.path = words[1].text;
          // Quotes and backslashes reach the action unprocessed; without an argument the text is
          // empty.
          step.text = std::string(Trim(line.substr(words[1].end)));
        }
        break;
      case StepKind::Say:
        if (args < 1) {
          fail("say takes TEXT");
          good = false;
        } else {
          std::string_view rest = Trim(line.substr(words[0].end));
          step.text = args == 1 && rest.front() == '"' ? words[1].text : std::string(rest);
        }
        break;
      case StepKind::Back:
      case StepKind::CloseAd:
      case StepKind::Quit:
        good = want(0, "no arguments");
        break;
    }
    if (good) script.steps.push_back(std::move(step));
  }
  return script;
}

}  // namespace app
