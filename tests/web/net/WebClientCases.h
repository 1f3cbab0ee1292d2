// The web client's cases (web-client-cases.txt beside this file), read and checked the same way by the
// desktop's test and by the browser's check page, so both clients answer one table. A run starts every
// case at once on a client and checks them when all are done; the caller polls the client meanwhile.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/net/WebClient.h"

namespace webcases {

struct Case {
  std::string name;
  std::string target;    // a path on the server, or a whole address
  std::string failMode;  // the server's --fail mode for the path, empty for none
  long timeoutMs = 0;    // 0: the client's default
  bool ok = false;
  long status = -1;     // -1: any
  long bodyBytes = -1;  // -1: any, -2: more than none
  std::string error;    // text the error holds; empty for none
  bool refused = false;
  std::string browserError;  // where the browser's differs
  int browserRefused = -1;   // -1: as the desktop's
};

// False (and why, naming the line) when the text is not a table of cases.
bool ParseCases(const std::string& text, std::vector<Case>& out, std::string& why);

// The server's arguments that make the cases' paths misbehave: "--fail", "PATH=MODE", ...
std::vector<std::string> FailArguments(const std::vector<Case>& cases);

class CaseRun {
 public:
  // `base` is the server's address ("http://127.0.0.1:PORT"); `browser` picks the browser's expectations.
  CaseRun(engine::WebClient& client, const std::string& base, std::vector<Case> cases, bool browser);
  bool Done() const;
  // One line a case: "case NAME: ok" or "case NAME: FAILED: ...". Once Done().
  std::vector<std::string> Results() const;
  int FailedCount() const;

 private:
  std::vector<Case> cases_;
  std::vector<engine::WebClient::RequestPtr> requests_;
  bool browser_;
};

}  // namespace webcases
