// The browser's WebClient until requests go through the browser's fetch: every request completes with an
// error on the next Poll(), so the game plays on without its services. Said once in the log. The browser
// build has no threads: a request's digest (WebRequestOptions::digest) runs only for a request that
// succeeded, so here none ever runs; once fetch comes, it is to run inline on this main thread before the
// completion.
#include <algorithm>

#include "engine/log/Log.h"
#include "engine/net/WebClient.h"

namespace engine {
namespace {

constexpr const char* kNoRequests = "web requests are not available in the browser build yet";

}  // namespace

WebClient::WebClient() {}

WebClient::~WebClient() {
  for (const RequestPtr& request : failedEarly_) {
    request->done_ = true;
    request->onComplete = nullptr;
  }
  failedEarly_.clear();
}

WebClient::RequestPtr WebClient::Start(std::string url, WebRequest::Method method, std::string body,
                                       std::string contentType, const WebRequestOptions& options,
                                       WebRequest::Callback onComplete) {
  static bool told = false;
  if (!told) {
    told = true;
    Log::Warning(std::string(kNoRequests) + "; the first was " + url);
  }
  auto request = std::make_shared<WebRequest>();
  request->url = std::move(url);
  request->method = method;
  request->options_ = options;
  request->onComplete = std::move(onComplete);
  request->error = kNoRequests;
  failedEarly_.push_back(request);
  return request;
}

bool WebClient::Configure(WebRequest&, const std::string&) {
  return false;
}

size_t WebClient::OnBody(char*, size_t, size_t, void*) {
  return 0;
}

void WebClient::Poll() {
  if (polling_) return;
  polling_ = true;
  completed_.clear();
  completed_.swap(failedEarly_);
  DeliverCompleted();
  polling_ = false;
}

void WebClient::Finish(WebRequest&, int) {}

void WebClient::Detach(WebRequest&) {}

void WebClient::Cancel(const RequestPtr& request) {
  if (!request || request->done_) return;
  auto it = std::find(failedEarly_.begin(), failedEarly_.end(), request);
  if (it == failedEarly_.end()) return;
  *it = std::move(failedEarly_.back());
  failedEarly_.pop_back();
  request->error = "cancelled";
  request->status = 0;
  request->body.clear();
  request->onComplete = nullptr;
  request->done_ = true;
}

}  // namespace engine
