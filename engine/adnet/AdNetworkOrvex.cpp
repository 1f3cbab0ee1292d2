/*
 * Turns the network's error and completion enums into fixed upper-case texts, with one overload of
 * the same function for each enum. The results are string literals, so they stay valid for the
 * whole run and callers must not free them.
 */
#include "engine/adnet/AdNetworkOrvex.h"

namespace engine::adnet {

const char* AdNetworkOrvex::Name(InitError error) {
  switch (error) {
    case InitError::internal_error:
      return "INTERNAL_ERROR";
    case InitError::invalid_argument:
      return "INVALID_ARGUMENT";
    case InitError::ad_blocker_detected:
      return "AD_BLOCKER_DETECTED";
  }
  // Reached just by a value outside the enum. With no default case, a compiler can warn when a new
  // enumerator is left out of the switch.
  return "UNKNOWN";
}

const char* AdNetworkOrvex::Name(LoadError error) {
  switch (error) {
    case LoadError::initialize_failed:
      return "INITIALIZE_FAILED";
    case LoadError::internal_error:
      return "INTERNAL_ERROR";
    case LoadError::invalid_argument:
      return "INVALID_ARGUMENT";
    case LoadError::no_fill:
      return "NO_FILL";
    case LoadError::timeout:
      return "TIMEOUT";
  }
  return "UNKNOWN";
}

// Some texts, such as INTERNAL_ERROR, also come from the initialise and load overloads, so the
// text alone does not tell which step failed.
const char* AdNetworkOrvex::Name(ShowError error) {
  switch (error) {
    case ShowError::not_initialized:
      return "NOT_INITIALIZED";
    case ShowError::not_ready:
      return "NOT_READY";
    case ShowError::video_player_error:
      return "VIDEO_PLAYER_ERROR";
    case ShowError::invalid_argument:
      return "INVALID_ARGUMENT";
    case ShowError::no_connection:
      return "NO_CONNECTION";
    case ShowError::already_showing:
      return "ALREADY_SHOWING";
    case ShowError::internal_error:
      return "INTERNAL_ERROR";
    case ShowError::timeout:
      return "TIMEOUT";
  }
  return "UNKNOWN";
}

const char* AdNetworkOrvex::Name(CompletionState state) {
  switch (state) {
    case CompletionState::skipped:
      return "SKIPPED";
    case CompletionState::completed:
      return "COMPLETED";
    // A real state here, though its text equals the fallback's.
    case CompletionState::unknown:
      return "UNKNOWN";
  }
  return "UNKNOWN";
}

}  // namespace engine::adnet
