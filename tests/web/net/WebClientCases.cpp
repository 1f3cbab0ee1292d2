#include "tests/web/net/WebClientCases.h"

#include <sstream>

namespace webcases {
namespace {

std::string Trim(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t\r");
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

bool ParseNumber(const std::string& text, long& out) {
  if (text.empty()) return false;
  long value = 0;
  for (char c : text) {
    if (c < '0' || c > '9' || value > 1000000000L) return false;
    value = value * 10 + (c - '0');
  }
  out = value;
  return true;
}

}  // namespace

bool ParseCases(const std::string& text, std::vector<Case>& out, std::string& why) {
  std::istringstream lines(text);
  std::string line;
  int number = 0;
  out.clear();
  while (std::getline(lines, line)) {
    ++number;
    line = Trim(line);
    if (line.empty() || line[0] == '#') continue;
    std::vector<std::string> fields;
    std::istringstream parts(line);
    std::string part;
    while (std::getline(parts, part, '|')) fields.push_back(Trim(part));
    auto fail = [&](const std::string& what) {
      why = "line " + std::to_string(number) + ": " + what;
      return false;
    };
    if (fields.size() != 11) return fail("11 fields expected, " + std::to_string(fields.size()) + " found");
    Case c;
    c.name = fields[0];
    c.target = fields[1];
    c.failMode = fields[2] == "-" ? "" : fields[2];
    if (fields[3] != "-" && !ParseNumber(fields[3], c.timeoutMs)) return fail("bad time-out " + fields[3]);
    if (fields[4] != "ok" && fields[4] != "fail") return fail("ok or fail expected, not " + fields[4]);
    c.ok = fields[4] == "ok";
    if (fields[5] != "-" && !ParseNumber(fields[5], c.status)) return fail("bad status " + fields[5]);
    if (fields[6] == ">0") {
      c.bodyBytes = -2;
    } else if (fields[6] != "-" && !ParseNumber(fields[6], c.bodyBytes)) {
      return fail("bad body size " + fields[6]);
    }
    c.error = fields[7] == "-" ? "" : fields[7];
    if (fields[8] != "yes" && fields[8] != "no") return fail("refused must be yes or no");
    c.refused = fields[8] == "yes";
    c.browserError = fields[9] == "=" ? c.error : fields[9];
    if (fields[10] != "=" && fields[10] != "yes" && fields[10] != "no")
      return fail("the browser's refused must be =, yes or no");
    c.browserRefused = fields[10] == "=" ? -1 : (fields[10] == "yes" ? 1 : 0);
    if (c.ok != c.error.empty()) return fail("a case that fails names its error, one that passes none");
    out.push_back(std::move(c));
  }
  if (out.empty()) {
    why = "no cases";
    return false;
  }
  return true;
}

std::vector<std::string> FailArguments(const std::vector<Case>& cases) {
  std::vector<std::string> args;
  for (const Case& c : cases) {
    if (c.failMode.empty()) continue;
    args.push_back("--fail");
    args.push_back(c.target + "=" + c.failMode);
  }
  return args;
}

CaseRun::CaseRun(engine::WebClient& client, const std::string& base, std::vector<Case> cases, bool browser)
    : cases_(std::move(cases)), browser_(browser) {
  for (const Case& c : cases_) {
    engine::WebRequestOptions options = client.DefaultOptions();
    if (c.timeoutMs > 0) options.totalTimeout = std::chrono::milliseconds(c.timeoutMs);
    const bool whole = c.target.find("://") != std::string::npos;
    requests_.push_back(client.Get(whole ? c.target : base + c.target, options));
  }
}

bool CaseRun::Done() const {
  for (const auto& request : requests_) {
    if (!request->IsDone()) return false;
  }
  return true;
}

std::vector<std::string> CaseRun::Results() const {
  std::vector<std::string> lines;
  for (size_t i = 0; i < cases_.size(); ++i) {
    const Case& c = cases_[i];
    const engine::WebRequest& got = *requests_[i];
    const std::string& error = browser_ ? c.browserError : c.error;
    const bool refused = browser_ && c.browserRefused >= 0 ? c.browserRefused == 1 : c.refused;
    std::string wrong;
    auto add = [&](const std::string& what) { wrong += (wrong.empty() ? "" : "; ") + what; };
    if (got.IsSuccess() != c.ok) add(std::string(c.ok ? "failed" : "succeeded") + " (" + got.error + ")");
    if (c.status >= 0 && got.status != c.status) add("status " + std::to_string(got.status));
    if (c.bodyBytes == -2 && got.body.empty()) add("no body");
    if (c.bodyBytes >= 0 && static_cast<long>(got.body.size()) != c.bodyBytes)
      add("body of " + std::to_string(got.body.size()) + " bytes");
    if (!error.empty() && got.error.find(error) == std::string::npos) add("error '" + got.error + "'");
    if (got.refused != refused) add(got.refused ? "refused" : "not refused");
    lines.push_back("case " + c.name + ": " + (wrong.empty() ? "ok" : "FAILED: " + wrong));
  }
  return lines;
}

int CaseRun::FailedCount() const {
  int failed = 0;
  for (const std::string& line : Results()) failed += line.find(": FAILED") != std::string::npos;
  return failed;
}

}  // namespace webcases
