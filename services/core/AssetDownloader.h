// The services package's one download queue: fetches one URL at a time, as text for the requester
// ("content") or as a cache file in the persistent data directory named by the MD5 of the URL ("file").
// Requests for a URL already queued or running are merged (fetched once, every requester called back);
// failures are retried back to back up to the request's count, then dropped without a callback (a refused
// request, such as a redirect off the server's host, is not retried). A single-instance manager;
// completions arrive from the frame loop's web poll on the main thread.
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
  // Runs on a worker thread on the body of a content task before its callbacks (see WebRequestOptions).
  using Digest = std::function<void(const std::string& body)>;

  struct DownloadTask {
    std::string url;
    bool isContent = true;
    Callback callback;
    float delay = 0;  // kept with the task; the queue does not wait for it
    int32_t retry = 0;
    int32_t attempts = 0;  // requests made so far, for the line when the task is given up
    std::string hashKey;
    bool disableCache = false;
    // The first requester's own failure report: called with the reason when the task is given up, in
    // place of the downloader's log line.
    Callback onGivenUp;
    Digest digest;  // the first requester's, for a content task
  };

  void DownloadContent(const std::string& url, float delay, int32_t retry, Callback callback);
  // A content request whose requester reports its own failure (`onGivenUp`, with the reason) and may
  // digest the body off the main thread before `callback` is called on it.
  void DownloadContent(const std::string& url, float delay, int32_t retry, Callback callback,
                       Callback onGivenUp, Digest digest = {});
  void DownloadFile(const std::string& url, float delay, int32_t retry, Callback callback);
  void DownloadFileDisableCache(const std::string& url, float delay, int32_t retry, Callback callback);
  void Download(bool isContent, const std::string& url, float delay, int32_t retry, bool disableCache,
                Callback callback, Callback onGivenUp = {}, Digest digest = {});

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
  bool lastRefused_ = false;
  bool isRunning_ = false;
  int requestCount_ = 0;
  std::string failure_;
};

}  // namespace VantorSDK
