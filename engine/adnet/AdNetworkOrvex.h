// The engine maker's ad network SDK as its adapter sees it: is supported, is initialised, initialise with
// a listener, load and show a unit with listeners, and the game's master volume that a muted video
// lowers. `SimOrvex` is the simulated network; tests may supply fakes. Listeners are not owned and must
// outlive their pending calls; listener calls arrive on the main thread from the frame loop's input phase.
#pragma once

#include <string>

#include "engine/adnet/AdNetwork.h"

namespace engine::adnet {

class AdNetworkOrvex : public AdNetwork {
 public:
  enum class InitError { internal_error, invalid_argument, ad_blocker_detected };
  enum class LoadError { initialize_failed, internal_error, invalid_argument, no_fill, timeout };
  enum class ShowError {
    not_initialized,
    not_ready,
    video_player_error,
    invalid_argument,
    no_connection,
    already_showing,
    internal_error,
    timeout
  };
  enum class CompletionState { skipped, completed, unknown };

  class InitListener {
   public:
    virtual ~InitListener() = default;
    virtual void OnInitializationComplete() = 0;
    virtual void OnInitializationFailed(InitError error, const std::string& message) = 0;
  };
  class LoadListener {
   public:
    virtual ~LoadListener() = default;
    virtual void OnUnitLoaded(const std::string& unitId) = 0;
    virtual void OnUnitFailedToLoad(const std::string& unitId, LoadError error,
                                    const std::string& message) = 0;
  };
  class ShowListener {
   public:
    virtual ~ShowListener() = default;
    virtual void OnShowFailure(const std::string& unitId, ShowError error, const std::string& message) = 0;
    virtual void OnShowStart(const std::string& unitId) = 0;
    virtual void OnShowClick(const std::string& unitId) = 0;
    virtual void OnShowComplete(const std::string& unitId, CompletionState state) = 0;
  };

  // The kind names as the network prints them ("NO_FILL").
  static const char* Name(InitError error);
  static const char* Name(LoadError error);
  static const char* Name(ShowError error);
  static const char* Name(CompletionState state);

  virtual ~AdNetworkOrvex() = default;
  virtual bool IsSupported() const = 0;
  virtual bool IsInitialized() const = 0;
  virtual void Initialize(const std::string& gameId, bool testMode, InitListener* listener) = 0;
  virtual void Load(const std::string& unitId, LoadListener* listener) = 0;
  virtual void Show(const std::string& unitId, ShowListener* listener) = 0;

  // The game's master audio volume, 0 is silent.
  virtual float MasterVolume() const = 0;
  virtual void SetMasterVolume(float volume) = 0;
};

}  // namespace engine::adnet
