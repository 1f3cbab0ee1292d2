#include "services/ads/RemoteConfigProvider.h"

#include <algorithm>
#include <memory>
#include <sstream>

#include "engine/time/Clock.h"
#include "services/ads/CsvParser.h"
#include "services/core/AssetDownloader.h"
#include "services/core/ServicesEndpoints.h"
#include "services/core/VantorUtils.h"

namespace VantorSDK {

// The CDN file read on the downloader's worker: its rows and the reader's warnings, written there before
// the completion and taken on the main thread.
struct RemoteConfigProvider::CdnRead {
  bool done = false;
  std::vector<RemoteConfigObject> rows;
  CsvParser::Warnings warnings;
};

std::string RemoteConfigProvider::GetValueFromCache(const std::string& key) {
  for (const auto& row : configs) {
    if (row.key == key) return row.value;
  }
  return "";
}

std::string RemoteConfigProvider::CdnUrl() {
  return ServicesEndpoints::CdnFile();
}

void RemoteConfigProvider::FetchFromCDN() {
  if (isFromCDN) return;
  const std::string url = CdnUrl();
  auto* downloader = AssetDownloader::Instance();
  if (cdnPending) {
    // The downloader drops a request that ran out of retries without calling back: a pending download
    // that is no longer queued has failed.
    if (downloader->IsTaskExisted(VantorUtils::Md5Sum(url))) return;
    OnCdnFailed("no answer");
  }
  const double now = engine::Clock::Current().time();
  if (now < cdnNextTime) return;
  cdnPending = true;
  ++cdnRequests;
  auto read = std::make_shared<CdnRead>();
  downloader->DownloadContent(
      url, 0, kCdnRetry, [read](const std::string& text) { OnCdnText(*read, text); },
      [](const std::string& why) {
        if (cdnPending) OnCdnFailed(why);
      },
      [read](const std::string& body) {
        std::istringstream in(body);
        read->rows = CsvParser::LoadObjects<RemoteConfigObject>(in, true, nullptr, &read->warnings);
        read->done = true;
      });
}

bool RemoteConfigProvider::LoadConfigs(const std::string& text) {
  std::istringstream in(text);
  // Parsed into a local list first, so text without rows leaves the loaded ones in place.
  std::vector<RemoteConfigObject> rows = CsvParser::LoadObjects<RemoteConfigObject>(in, true);
  if (rows.empty()) return false;
  configs = std::move(rows);
  isFromCDN = true;
  return true;
}

void RemoteConfigProvider::OnCdnText(CdnRead& read, const std::string& text) {
  if (!cdnPending) return;  // a download asked for before the state was reset
  read.warnings.Flush();
  if (!read.done) {
    // Not read on the worker (the text came through a request merged into another's): read it here.
    std::istringstream in(text);
    read.rows = CsvParser::LoadObjects<RemoteConfigObject>(in, true);
  }
  if (read.rows.empty()) {
    OnCdnFailed("no rows in " + std::to_string(text.size()) + " bytes");
    return;
  }
  configs = std::move(read.rows);
  isFromCDN = true;
  cdnPending = false;
  cdnFailures = 0;
  VantorUtils::Log("RemoteConfigProvider FetchFromCDN loaded " + std::to_string(configs.size()) + " rows");
}

void RemoteConfigProvider::OnCdnFailed(const std::string& why) {
  cdnPending = false;
  ++cdnFailures;
  double wait = kCdnBackoffFirstSeconds;
  // Failures 1, 2 and 3 wait 2, 4 and 8 s; the eighth waits 256 s, and the ninth reaches 512 and
  // is cut to 300. The loop stops at the cap, so a long run of failures cannot overflow the wait.
  for (int32_t i = 1; i < cdnFailures && wait < kCdnBackoffMaxSeconds; ++i) wait *= 2;
  wait = std::min(wait, kCdnBackoffMaxSeconds);
  cdnNextTime = engine::Clock::Current().time() + wait;
  std::ostringstream line;
  line << "RemoteConfigProvider FetchFromCDN failed (" << why << "), next try in " << wait << " s";
  VantorUtils::Log(line.str());
}

void RemoteConfigProvider::ResetClassState() {
  isFromCDN = false;
  configs.clear();
  cdnPending = false;
  cdnFailures = 0;
  cdnNextTime = 0;
  cdnRequests = 0;
}

}  // namespace VantorSDK
