// The services package's one download queue: fetches one URL at a time, as text for the requester
// ("content") or as a cache file in the persistent data directory named by the MD5 of the URL ("file").
// Requests for a URL already queued or running are merged (fetched once, every requester called back);
// failures are retried back to back up to the request's count, then dropped without a callback. A
// single-instance manager; completions arrive from the frame loop's web poll on the main thread.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/net/WebRequest.h"
#include "services/core/Singleton.h"

namespace VantorSDK {

class AssetDownloader : public Singleton<AssetDownloader> {
  ENGINE_COMPONENT(AssetDownloader, "VantorSDK.AssetDownloader")

 public:
  using Callback = std::function<void(const std::string&)>;

  struct DownloadTask {
    std::string url;
    bool isContent = true;
    Callback callback;
    float delay = 0;  // kept with the task; the queue does not wait for it
    int32_t retry = 0;
    int32_t attempts = 0;  // requests made so far, for the line when the task is given up
    std::string hashKey;
    bool disableCache = false;
  };

  void DownloadContent(const std::string& url, float delay, int32_t retry, Callback callback);
  void DownloadFile(const std::string& url, float delay, int32_t retry, Callback callback);
  void DownloadFileDisableCache(const std::string& url, float delay, int32_t retry, Callback callback);
  void Download(bool isContent, const std::string& url, float delay, int32_t retry, bool disableCache,
                Callback callback);

  // The cache file of a URL: data directory + "/" + MD5 of the URL. Never derived from the URL's text.
  static std::string CacheFilePath(std::string_view url);
  static bool IsAssetCached(std::string_view url);
  // The cache file's path when it exists, else the empty text.
  static std::string GetCachedAssetFilePath(std::string_view url);
  static std::string DataAsText(const std::string& data) { return data; }

  void OnReqFinishCallback(bool isSuccess, const std::string& reqUrl, const std::string& data);
  void OnReqErrorCallback(const std::string& error);
  void RemoveCurrentTask();
  bool IsTaskExisted(const std::string& hashKey) const;

  bool isRunning() const { return isRunning_; }
  size_t QueuedCount() const { return taskList.size(); }
  // HTTP requests started by this downloader in this run (merged requests count once).
  int RequestCount() const { return requestCount_; }
  // Why the last failed request failed ("HTTP 404 for /watch/cat.php", or the transport's error and the
  // path); empty after a success.
  const std::string& LastFailure() const { return failure_; }

  void OnDestroy() override;

 private:
  void StartFetch();
  void Deliver(const std::vector<Callback>& callbacks, const std::string& payload, const std::string& url);

  std::deque<std::shared_ptr<DownloadTask>> taskList;  // the running task is the first entry
  std::map<std::string, std::vector<Callback>> taskDict;
  std::shared_ptr<DownloadTask> currentTask;
  std::shared_ptr<engine::WebRequest> request_;
  bool isRunning_ = false;
  int requestCount_ = 0;
  std::string failure_;
};

}  // namespace VantorSDK
