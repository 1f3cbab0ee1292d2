// Makes HTTP requests without blocking the frame: libcurl's multi interface, driven by Poll() once per
// frame from the frame loop, delivering completions (and running their callbacks) on that main thread.
// libcurl is opened with the first request (CurlLibrary); when it cannot be, that is logged once and
// every request fails with the reason.
// Only http and https; redirects stay on the host a request started from. A request may have its body
// digested on a worker thread before its completion (WebRequestOptions::digest). Owns the multi handle,
// every transfer in flight and the digests running; destroying it ends the transfers and waits for those.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/net/WebRequest.h"

typedef void CURLM;

namespace engine {

struct CurlLibrary;

// "http://" or "https://" (in any case) with something after it: the only addresses either client asks.
bool IsHttpUrl(const std::string& url);

class WebClient {
 public:
  using RequestPtr = std::shared_ptr<WebRequest>;

  WebClient();
#ifndef __EMSCRIPTEN__
  // A client that opens the named libcurl instead of Debian's (a test's missing library).
  explicit WebClient(std::string curlLibrary);
#endif
  ~WebClient();
  WebClient(const WebClient&) = delete;
  WebClient& operator=(const WebClient&) = delete;

  static WebClient& Shared();

  // Starts a request. A link that is not http or https, or that cannot be set up, completes with an
  // error on the next Poll() without touching the network.
  RequestPtr Get(std::string url, WebRequest::Callback onComplete = {});
  RequestPtr Get(std::string url, const WebRequestOptions& options, WebRequest::Callback onComplete = {});
  RequestPtr Post(std::string url, std::string body, std::string contentType,
                  WebRequest::Callback onComplete = {});
  RequestPtr Post(std::string url, std::string body, std::string contentType,
                  const WebRequestOptions& options, WebRequest::Callback onComplete = {});

  // Moves transfers on and delivers the completed ones; never blocks. Main thread.
  void Poll();

  // Stops a request that is not done: it becomes done with the error "cancelled"; its callback is not run.
  void Cancel(const RequestPtr& request);

  // Requests started and not yet delivered.
  size_t PendingCount() const {
    return active_.size() + failedEarly_.size() + digesting_.size();
  }

  const WebRequestOptions& DefaultOptions() const {
    return defaults_;
  }
  void SetDefaultOptions(const WebRequestOptions& options) {
    defaults_ = options;
  }

 private:
  // Opens libcurl and makes the multi handle on the first call; false (every later call too) when that
  // failed, the reason in curlError_.
  bool EnsureCurl();
  RequestPtr Start(std::string url, WebRequest::Method method, std::string body, std::string contentType,
                   const WebRequestOptions& options, WebRequest::Callback onComplete);
  bool Configure(WebRequest& request, const std::string& contentType);
  void Finish(WebRequest& request, int curlCode);
  // A 3xx answer whose Location may be followed: the transfer is restarted there and true returned. A
  // Location that is refused (another scheme or host, too many hops) fails the request; false.
  bool FollowRedirect(WebRequest& request, int curlCode);
  void FailRedirect(WebRequest& request, std::string error, bool refused);
  // Starts the request's digest on a worker; false when it has none or did not succeed.
  bool StartDigest(const RequestPtr& request);
  void CollectDigests();
  // Calls the callbacks of the requests in completed_, in order, and empties it (inside Poll).
  void DeliverCompleted();
  void Detach(WebRequest& request);
  // A request made from its parts. One whose address is not http(s) is refused at once (its error set,
  // delivered on the next Poll); the caller starts the others.
  RequestPtr NewRequest(std::string url, WebRequest::Method method, std::string body,
                        const WebRequestOptions& options, WebRequest::Callback onComplete);
  // At shut-down: the transfers and the early refusals end without calling back.
  void EndRequests();
  // Removes `request` from `list` (order not kept); false when it is not there.
  static bool TakeOut(std::vector<RequestPtr>& list, const RequestPtr& request);
  static size_t OnBody(char* data, size_t size, size_t count, void* user);

  std::string curlName_;
  std::shared_ptr<const CurlLibrary> curl_;  // null until the first request, or when it cannot be opened
  std::string curlError_;                    // why it could not be, once tried
  CURLM* multi_ = nullptr;
  WebRequestOptions defaults_;
  std::vector<RequestPtr> active_;       // transfers in the multi handle
  std::vector<RequestPtr> failedEarly_;  // refused before any transfer, delivered on the next Poll
  std::vector<RequestPtr> digesting_;    // done transferring, body digesting on a worker
  std::vector<RequestPtr> abandoned_;    // cancelled while digesting: kept until the worker lets go
  std::vector<RequestPtr> completed_;    // scratch list reused by Poll
  std::vector<CURL*> spareHandles_;      // reset easy handles kept for reuse
  bool polling_ = false;
};

}  // namespace engine
