// The parts of WebClient that the desktop client (libcurl) and the browser's share: the request calls that
// only fill in the defaults, and the delivery of completions; each client defines Start and Poll.
#include "engine/net/WebClient.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "engine/log/Log.h"

namespace engine {

bool IsHttpUrl(const std::string& url) {
  auto startsWith = [&](std::string_view prefix) {
    if (url.size() <= prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
      char c = url[i];
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
      if (c != prefix[i]) return false;
    }
    return true;
  };
  return startsWith("http://") || startsWith("https://");
}

WebClient::RequestPtr WebClient::NewRequest(std::string url, WebRequest::Method method, std::string body,
                                            const WebRequestOptions& options,
                                            WebRequest::Callback onComplete) {
  auto request = std::make_shared<WebRequest>();
  request->url = std::move(url);
  request->method = method;
  request->postBody_ = std::move(body);
  request->options_ = options;
  request->onComplete = std::move(onComplete);
  if (!IsHttpUrl(request->url)) {
    request->error = "unsupported scheme";
    failedEarly_.push_back(request);
  }
  return request;
}

bool WebClient::TakeOut(std::vector<RequestPtr>& list, const RequestPtr& request) {
  auto it = std::find(list.begin(), list.end(), request);
  if (it == list.end()) return false;
  *it = std::move(list.back());
  list.pop_back();
  return true;
}

void WebClient::EndRequests() {
  for (const RequestPtr& request : active_) {
    Detach(*request);
    request->error = "client shut down";
    request->done_ = true;
    request->onComplete = nullptr;
  }
  for (const RequestPtr& request : failedEarly_) {
    request->done_ = true;
    request->onComplete = nullptr;
  }
  active_.clear();
  failedEarly_.clear();
}

WebClient& WebClient::Shared() {
  static WebClient client;
  return client;
}

WebClient::RequestPtr WebClient::Get(std::string url, WebRequest::Callback onComplete) {
  return Start(std::move(url), WebRequest::Method::Get, {}, {}, defaults_, std::move(onComplete));
}

WebClient::RequestPtr WebClient::Get(std::string url, const WebRequestOptions& options,
                                     WebRequest::Callback onComplete) {
  return Start(std::move(url), WebRequest::Method::Get, {}, {}, options, std::move(onComplete));
}

WebClient::RequestPtr WebClient::Post(std::string url, std::string body, std::string contentType,
                                      WebRequest::Callback onComplete) {
  return Start(std::move(url), WebRequest::Method::Post, std::move(body), std::move(contentType), defaults_,
               std::move(onComplete));
}

WebClient::RequestPtr WebClient::Post(std::string url, std::string body, std::string contentType,
                                      const WebRequestOptions& options, WebRequest::Callback onComplete) {
  return Start(std::move(url), WebRequest::Method::Post, std::move(body), std::move(contentType), options,
               std::move(onComplete));
}

void WebClient::DeliverCompleted() {
  // All are marked done before any callback runs, so a callback that cancels another is a no-op.
  for (RequestPtr& request : completed_) request->done_ = true;
  for (RequestPtr& request : completed_) {
    // Moved out first so a callback that holds its own request does not keep itself alive.
    WebRequest::Callback callback = std::move(request->onComplete);
    request->onComplete = nullptr;
    if (!callback) continue;
    // A failing callback is the caller's fault; the client must keep delivering to everyone else.
    try {
      callback(*request);
    } catch (const std::exception& e) {
      Log::Error(std::string("web request callback failed: ") + e.what());
    } catch (...) {
      Log::Error("web request callback failed with an unknown exception");
    }
  }
  completed_.clear();
}

}  // namespace engine
