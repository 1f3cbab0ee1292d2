// The server gate: one request per run to the gate endpoint ("?req=<app id>&t=<UTC seconds>") decides
// whether this device may see ads (`isDog` true blocks them until a clearing answer) and whether the
// consent rules apply (`isTeu`). The answer is a JSON object with the integers "is_hit" and "is_teu";
// anything else, or no answer, changes nothing. A single-instance manager. Main thread.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "services/core/Singleton.h"

namespace VantorSDK {

class WatchDog : public Singleton<WatchDog> {
  ENGINE_COMPONENT(WatchDog, "VantorSDK.WatchDog")

 public:
  using Callback = std::function<void()>;

  struct Answer {
    bool isHit = false;
    bool isTeu = false;
  };

  static constexpr const char* kGatePath = "/watch/cat.php";
  static constexpr const char* kBuiltInEndpoint = "https://gate.mirelo-games.com/watch/cat.php";

  // Asks the gate once per run: after an answer the callback runs at once and no request is made. The
  // callback runs only after a readable answer. An empty endpoint means the default one.
  void CheckDog(const std::string& endpoint, Callback callback);
  void ForceSetNoDog() { isDog_ = false; }

  bool isInit() const { return isInit_; }
  bool isDog() const { return isDog_; }
  bool isTeu() const { return isTeu_; }

  // The default endpoint: the one set for this process, else $MAHJONG_GATE_ENDPOINT, else the gate of
  // the services base (ServicesEndpoints), else the built-in https address. Only http and https addresses are
  // taken.
  static std::string DefaultEndpoint();
  // An empty text returns to the environment setting or the built-in address. False for other schemes.
  static bool SetDefaultEndpoint(const std::string& endpoint);
  // The full request address for an endpoint.
  static std::string RequestAddress(const std::string& endpoint);

  // Reads a gate answer; false (nothing filled) unless it is a JSON object whose "is_hit" and "is_teu"
  // are integers.
  static bool ParseAnswer(std::string_view body, Answer& out);

 private:
  // The gate's answer as the download's worker read it; `done` false when it was not read there.
  struct ReadAnswer {
    bool done = false;
    bool readable = false;
    Answer answer;
  };
  void OnAnswer(const std::string& body, const Callback& callback, const ReadAnswer& read);

  bool isInit_ = false;
  bool isDog_ = true;
  bool isTeu_ = false;
};

}  // namespace VantorSDK
