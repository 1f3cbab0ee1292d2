// One HTTP request made through a WebClient, and its result. The client fills it in and marks it done
// during WebClient::Poll() on the main thread; the caller keeps the shared handle, reads the result once
// IsDone(), or is told through the completion callback. Routines await it by IsDone().
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <vector>

typedef void CURL;
struct curl_slist;

namespace engine {

struct CurlLibrary;

struct WebRequestOptions {
  std::chrono::milliseconds connectTimeout{10000};
  std::chrono::milliseconds totalTimeout{30000};
  size_t maxBodyBytes = 16u * 1024u * 1024u;
  // Redirects are followed this many times at most, only to http or https, and never off the host of the
  // address the request started from (such a redirect fails the request as refused).
  long maxRedirects = 5;
  // Extra request headers, "Name: value".
  std::vector<std::string> headers;
  // Run on a worker thread once a successful body is in, before the completion is delivered on the main
  // thread: a large body is parsed there, off the frame. It may read the body and write only to what it
  // owns (a result the completion callback then takes); it must not log or touch the scene.
  std::function<void(const std::string& body)> digest;
};

class WebRequest {
 public:
  using Callback = std::function<void(WebRequest&)>;
  enum class Method { Get, Post };

  std::string url;
  Method method = Method::Get;
  // Filled in when done.
  long status = 0;    // HTTP status of the final response; 0 when none came
  std::string error;  // empty on success
  std::string body;   // the response body (bytes)
  // A redirect refused by the client's rules (to another scheme, or off the host the request started
  // from): asking again would be refused again.
  bool refused = false;
  // Run once on the main thread from Poll() when the request completes (not when cancelled).
  Callback onComplete;

  bool IsDone() const { return done_; }
  // No transport error and a 2xx status.
  bool IsSuccess() const { return done_ && error.empty() && status >= 200 && status < 300; }

  WebRequest() = default;
  WebRequest(const WebRequest&) = delete;
  WebRequest& operator=(const WebRequest&) = delete;
  ~WebRequest();

 private:
  friend class WebClient;

  bool done_ = false;
  bool overCap_ = false;
  long hops_ = 0;                            // redirects followed so far
  std::future<void> digest_;                 // the digest running on its worker, while one does
  std::shared_ptr<const CurlLibrary> curl_;  // the library easy_ and headerList_ came from
  CURL* easy_ = nullptr;
  curl_slist* headerList_ = nullptr;
  std::string postBody_;
  WebRequestOptions options_;
  char errorBuffer_[256] = {};
  int fetchId_ = 0;  // the browser's fetch of this request, while one runs
};

}  // namespace engine
