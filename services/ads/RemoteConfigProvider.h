// A source of remote parameters by key. The base answers nothing; the provider in use asks the engine's
// remote-settings service and falls back to the rows of the CDN file (`configs`, shared by every
// provider once loaded). Providers are short-lived (a new one per ad-configuration read), so the CDN state
// is class-wide and lasts the run. Main thread.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "services/ads/RemoteConfigObject.h"

namespace VantorSDK {

class RemoteConfigProvider {
 public:
  // Wait after the first failed CDN download; it doubles with each further failure up to the cap.
  static constexpr double kCdnBackoffFirstSeconds = 2.0;
  static constexpr double kCdnBackoffMaxSeconds = 300.0;
  static constexpr int32_t kCdnRetry = 3;

  virtual ~RemoteConfigProvider() = default;

  virtual void Init() {}
  virtual std::string GetValue(const std::string& key) { return ""; }

  // The value of the first CDN row whose key equals the key exactly; empty when none.
  static std::string GetValueFromCache(const std::string& key);

  // The CDN file's address: the CDN base, "/vantor/orvex_remote_config/", the application id, ".csv".
  static std::string CdnUrl();

  // Starts one download of the CDN file, unless one is already under way or the wait after a failed one
  // has not passed. A download that fails, or whose text reads no rows, counts as failed: one log line,
  // and the next download waits (2 s, doubling up to 5 minutes). The text is read on the downloader's
  // worker, off the frame; only the rows read are taken on the main thread.
  static void FetchFromCDN();

  // Reads the CDN file's text (strict CSV) into `configs` and answers from it from now on; false, and
  // nothing changed, when it reads no rows.
  static bool LoadConfigs(const std::string& text);

  // Tests: forget the loaded rows and every download and back-off state of this run.
  static void ResetClassState();

  bool ready = false;
  static inline bool isFromCDN = false;
  static inline std::vector<RemoteConfigObject> configs;

  // CDN download state of this run.
  static inline bool cdnPending = false;  // a download was asked for and has not completed
  static inline int32_t cdnFailures = 0;  // failed downloads in a row
  static inline double cdnNextTime = 0;   // clock time before which no new download starts
  static inline int32_t cdnRequests = 0;  // downloads started in this run

 private:
  struct CdnRead;
  static void OnCdnText(CdnRead& read, const std::string& text);
  static void OnCdnFailed(const std::string& why);
};

}  // namespace VantorSDK
