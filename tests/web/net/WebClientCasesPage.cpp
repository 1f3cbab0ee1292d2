// The browser's check page of the web client: runs the table of cases (preloaded as /cases.txt) through
// the browser build's client against the server that serves the page, and prints one line a case and a
// last line "web client cases: N passed, M failed" (window.checkLog keeps them for the browser test).
#include <emscripten.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>

#include "engine/net/WebClient.h"
#include "tests/web/net/WebClientCases.h"

namespace {

struct Check {
  engine::WebClient client;
  std::unique_ptr<webcases::CaseRun> run;
};

void Step(void* arg) {
  auto* check = static_cast<Check*>(arg);
  check->client.Poll();
  if (!check->run->Done()) return;
  emscripten_cancel_main_loop();
  int failed = 0;
  for (const std::string& line : check->run->Results()) {
    std::printf("%s\n", line.c_str());
    failed += line.find("FAILED") != std::string::npos;
  }
  const int total = static_cast<int>(check->run->Results().size());
  std::printf("web client cases: %d passed, %d failed\n", total - failed, failed);
  std::fflush(stdout);
}

}  // namespace

int main() {
  std::ifstream in("/cases.txt");
  std::stringstream text;
  text << in.rdbuf();
  std::vector<webcases::Case> cases;
  std::string why;
  if (!webcases::ParseCases(text.str(), cases, why)) {
    std::printf("web client cases: cannot read the table: %s\n", why.c_str());
    return 1;
  }
  const std::string base = emscripten_run_script_string("location.origin");
  auto* check = new Check;
  check->run = std::make_unique<webcases::CaseRun>(check->client, base, std::move(cases), true);
  emscripten_set_main_loop_arg(&Step, check, 0, 1);
  return 0;
}
