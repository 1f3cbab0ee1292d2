#include "services/core/AssetDownloader.h"

#include <exception>

#include "engine/log/Log.h"
#include "engine/net/WebClient.h"
#include "engine/platform/Files.h"
#include "engine/platform/Paths.h"
#include "engine/platform/StoredFiles.h"
#include "services/core/VantorUtils.h"

namespace VantorSDK {

namespace {

// The path of an address (no scheme, host or query), for the line that says why a request failed.
std::string PathOf(const std::string& url) {
  const std::size_t scheme = url.find("://");
  const std::size_t start = url.find('/', scheme == std::string::npos ? 0 : scheme + 3);
  if (start == std::string::npos) return "/";
  return url.substr(start, url.find_first_of("?#", start) - start);
}

// What went wrong with a finished request: its HTTP status, or the transport's error, and its path.
std::string DescribeFailure(const engine::WebRequest& done) {
  const std::string path = PathOf(done.url);
  if (!done.error.empty()) return done.error + " for " + path;
  return "HTTP " + std::to_string(done.status) + " for " + path;
}

}  // namespace

void AssetDownloader::DownloadContent(const std::string& url, float delay, int32_t retry, Callback callback) {
  Download(true, url, delay, retry, false, std::move(callback));
}

void AssetDownloader::DownloadContent(const std::string& url, float delay, int32_t retry, Callback callback,
                                      Callback onGivenUp, Digest digest) {
  Download(true, url, delay, retry, false, std::move(callback), std::move(onGivenUp), std::move(digest));
}

void AssetDownloader::DownloadFile(const std::string& url, float delay, int32_t retry, Callback callback) {
  Download(false, url, delay, retry, false, std::move(callback));
}

// The extra flag changes only a request header; the body is still written to the cache file.
void AssetDownloader::DownloadFileDisableCache(const std::string& url, float delay, int32_t retry,
                                               Callback callback) {
  Download(false, url, delay, retry, true, std::move(callback));
}

void AssetDownloader::Download(bool isContent, const std::string& url, float delay, int32_t retry,
                               bool disableCache, Callback callback, Callback onGivenUp, Digest digest) {
  std::string hashKey = VantorUtils::Md5Sum(url);
  if (IsTaskExisted(hashKey)) {
    taskDict[hashKey].push_back(std::move(callback));
    return;
  }
  auto task = std::make_shared<DownloadTask>();
  task->url = url;
  task->isContent = isContent;
  task->callback = callback;
  task->delay = delay;
  task->retry = retry;
  task->hashKey = hashKey;
  task->disableCache = disableCache;
  task->onGivenUp = std::move(onGivenUp);
  if (isContent) task->digest = std::move(digest);
  taskList.push_back(task);
  taskDict[hashKey] = {std::move(callback)};
  if (!isRunning_) StartFetch();
}

std::string AssetDownloader::CacheFilePath(std::string_view url) {
  return engine::Paths::DataDir().string() + "/" + VantorUtils::Md5Sum(url);
}

bool AssetDownloader::IsAssetCached(std::string_view url) {
  return engine::Files::Exists(CacheFilePath(url));
}

std::string AssetDownloader::GetCachedAssetFilePath(std::string_view url) {
  std::string path = CacheFilePath(url);
  return engine::Files::Exists(path) ? path : std::string();
}

bool AssetDownloader::IsTaskExisted(const std::string& hashKey) const {
  return taskDict.count(hashKey) > 0 || (currentTask && currentTask->hashKey == hashKey);
}

void AssetDownloader::StartFetch() {
  if (isRunning_ || taskList.empty()) return;
  isRunning_ = true;
  currentTask = taskList.front();
  engine::WebClient& client = engine::WebClient::Shared();
  engine::WebRequestOptions options = client.DefaultOptions();
  if (currentTask->disableCache) options.headers.push_back("Expect:");  // no 100-continue handshake
  options.digest = currentTask->digest;
  ++requestCount_;
  ++currentTask->attempts;
  engine::Ref<AssetDownloader> self(this);
  request_ = client.Get(currentTask->url, options, [self](engine::WebRequest& done) {
    AssetDownloader* downloader = self.get();
    if (!downloader) return;
    downloader->request_.reset();
    downloader->failure_ = done.IsSuccess() ? std::string() : DescribeFailure(done);
    downloader->lastRefused_ = done.refused;
    // Whatever a requester does, the completion must not escape the frame's web poll.
    try {
      downloader->OnReqFinishCallback(done.IsSuccess(), done.url, done.body);
    } catch (const std::exception& e) {
      engine::Log::Error(std::string("[VantorSDK]:AssetDownloader completion failed: ") + e.what());
    } catch (...) {
      engine::Log::Error("[VantorSDK]:AssetDownloader completion failed");
    }
  });
}

void AssetDownloader::OnReqFinishCallback(bool isSuccess, const std::string& reqUrl,
                                          const std::string& data) {
  if (!currentTask) {
    isRunning_ = false;
    StartFetch();
    return;
  }
  if (isSuccess) {
    std::string payload;
    bool ok = true;
    if (currentTask->isContent) {
      payload = DataAsText(data);
    } else {
      payload = CacheFilePath(reqUrl);
      ok = VantorUtils::CreateFile(payload, data);  // a file that cannot be written counts as a failure
      // In the browser the file reaches its storage (and outlives a reload) only when copied there.
      if (ok) engine::SyncStoredFiles();
    }
    if (ok) {
      // The callbacks are taken out and the task retired first, so a requester that asks for the same
      // URL again gets a fresh request instead of a callback that would be dropped with this task.
      std::vector<Callback> callbacks = std::move(taskDict[currentTask->hashKey]);
      std::string url = currentTask->url;
      RemoveCurrentTask();
      isRunning_ = false;
      Deliver(callbacks, payload, url);
      StartFetch();
      return;
    }
  }
  if (isSuccess) failure_ = "cache file not written for " + PathOf(reqUrl);
  OnReqErrorCallback(failure_.empty() ? "request failed" : failure_);
}

void AssetDownloader::OnReqErrorCallback(const std::string& error) {
  const bool refused = lastRefused_;
  lastRefused_ = false;
  Callback onGivenUp;
  std::string why;
  if (currentTask) {
    // A refused request would be refused again: it is given up at once.
    if (currentTask->retry <= 0 || refused) {
      const int tries = currentTask->attempts;
      const std::string after =
          " after " + std::to_string(tries) + (tries == 1 ? " try: " : " tries: ") + error;
      why = "gave up" + after;
      onGivenUp = std::move(currentTask->onGivenUp);
      // Once per task, not per try, and only when the requester does not tell it itself.
      if (!onGivenUp)
        engine::Log::Warning("[VantorSDK]:AssetDownloader gave up on " + currentTask->url + after);
      RemoveCurrentTask();
    } else {
      currentTask->retry -= 1;
    }
  }
  isRunning_ = false;
  if (onGivenUp) {
    try {
      onGivenUp(why);
    } catch (...) {
      engine::Log::Error("[VantorSDK]:AssetDownloader failure report failed");
    }
  }
  StartFetch();
}

void AssetDownloader::Deliver(const std::vector<Callback>& callbacks, const std::string& payload,
                              const std::string& url) {
  // Each callback has its own try, so one that throws does not keep the rest from running.
  for (const auto& callback : callbacks) {
    if (!callback) continue;
    try {
      callback(payload);
    } catch (const std::exception& e) {
      VantorUtils::Log("AssetDownloader callback for " + VantorUtils::Md5Sum(url) + " failed: " + e.what());
    } catch (...) {
      VantorUtils::Log("AssetDownloader callback for " + VantorUtils::Md5Sum(url) + " failed");
    }
  }
}

void AssetDownloader::RemoveCurrentTask() {
  if (!currentTask) return;
  // The key comes from currentTask, so the entry is erased before the task is released.
  taskDict.erase(currentTask->hashKey);
  if (!taskList.empty() && taskList.front() == currentTask) taskList.pop_front();
  currentTask.reset();
}

void AssetDownloader::OnDestroy() {
  // A request still under way is cancelled before the base class's own teardown runs.
  if (request_ && !request_->IsDone()) engine::WebClient::Shared().Cancel(request_);
  request_.reset();
  Singleton<AssetDownloader>::OnDestroy();
}

}  // namespace VantorSDK
