#include "engine/net/WebClient.h"

#include <algorithm>
#include <chrono>
#include <exception>

#include "engine/log/Log.h"
#include "engine/net/CurlLibrary.h"

namespace engine {
namespace {

constexpr size_t kMaxSpareHandles = 8;
// Like a browser: more parallel transfers to one host queue inside libcurl and reuse these connections.
constexpr long kMaxConnectionsPerHost = 6;

// The host name of an http(s) address, lower case; "" when it has none.
std::string HostOf(const CurlLibrary& curl, const std::string& url) {
  std::string host;
  CURLU* parts = curl.url();
  if (!parts) return host;
  char* text = nullptr;
  if (curl.url_set(parts, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK &&
      curl.url_get(parts, CURLUPART_HOST, &text, 0) == CURLUE_OK && text) {
    host = text;
  }
  curl.free_text(text);
  curl.url_cleanup(parts);
  for (char& c : host) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return host;
}

bool IsReady(const std::future<void>& job) {
  return job.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

std::string BodyOverText(size_t cap) {
  return "body over " + std::to_string(cap) + " bytes";
}

}  // namespace

WebClient::WebClient() : WebClient(CurlLibrary::kDefaultName) {}

WebClient::WebClient(std::string curlLibrary) : curlName_(std::move(curlLibrary)) {
  active_.reserve(16);
  completed_.reserve(16);
}

bool WebClient::EnsureCurl() {
  if (multi_) return true;
  if (!curlError_.empty()) return false;
  curl_ = CurlLibrary::Load(curlName_, curlError_);
  if (curl_) {
    multi_ = curl_->multi_init();
    if (!multi_) curlError_ = "curl_multi_init failed";
  }
  if (!multi_) {
    curlError_ = "libcurl unavailable (" + curlName_ + ": " + curlError_ + ")";
    Log::Error("web client: " + curlError_ + "; every request will fail");
    return false;
  }
  curl_->multi_setopt(multi_, CURLMOPT_MAX_HOST_CONNECTIONS, kMaxConnectionsPerHost);
  return true;
}

WebClient::~WebClient() {
  EndRequests();
  // A digest reads its request's body: wait for each before the requests may go.
  for (std::vector<RequestPtr>* list : {&digesting_, &abandoned_}) {
    for (const RequestPtr& request : *list) {
      if (request->digest_.valid()) request->digest_.wait();
      request->error = request->error.empty() ? "client shut down" : request->error;
      request->done_ = true;
      request->onComplete = nullptr;
    }
    list->clear();
  }
  for (CURL* easy : spareHandles_) curl_->easy_cleanup(easy);
  spareHandles_.clear();
  if (multi_) curl_->multi_cleanup(multi_);
}

WebClient::RequestPtr WebClient::Start(std::string url, WebRequest::Method method, std::string body,
                                       std::string contentType, const WebRequestOptions& options,
                                       WebRequest::Callback onComplete) {
  RequestPtr request = NewRequest(std::move(url), method, std::move(body), options, std::move(onComplete));
  if (!request->error.empty()) return request;

  if (!EnsureCurl()) {
    request->error = curlError_;
    failedEarly_.push_back(request);
    return request;
  }
  if (!Configure(*request, contentType)) {
    if (request->error.empty()) request->error = "could not set up the request";
    Detach(*request);
    failedEarly_.push_back(request);
    return request;
  }
  CURLMcode added = curl_->multi_add_handle(multi_, request->easy_);
  if (added != CURLM_OK) {
    request->error = curl_->multi_strerror(added);
    Detach(*request);
    failedEarly_.push_back(request);
    return request;
  }
  active_.push_back(request);
  return request;
}

bool WebClient::Configure(WebRequest& request, const std::string& contentType) {
  CURL* easy = nullptr;
  if (!spareHandles_.empty()) {
    easy = spareHandles_.back();
    spareHandles_.pop_back();
  } else {
    easy = curl_->easy_init();
  }
  if (!easy) return false;
  request.curl_ = curl_;
  request.easy_ = easy;
  const WebRequestOptions& options = request.options_;

  bool ok = curl_->easy_setopt(easy, CURLOPT_URL, request.url.c_str()) == CURLE_OK;
  // Refusing other schemes here too covers redirects and anything the prefix check let through.
  ok = ok && curl_->easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https") == CURLE_OK;
  ok = ok && curl_->easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https") == CURLE_OK;
  if (!ok) {
    request.error = "unsupported scheme";
    return false;
  }
  curl_->easy_setopt(easy, CURLOPT_PRIVATE, &request);
  curl_->easy_setopt(easy, CURLOPT_ERRORBUFFER, request.errorBuffer_);
  curl_->easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  // Redirects are followed by the client itself (FollowRedirect), so each hop's host is checked first.
  curl_->easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
  curl_->easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(options.connectTimeout.count()));
  curl_->easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(options.totalTimeout.count()));
  curl_->easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(options.maxBodyBytes));
  curl_->easy_setopt(easy, CURLOPT_WRITEFUNCTION, &WebClient::OnBody);
  curl_->easy_setopt(easy, CURLOPT_WRITEDATA, &request);
  curl_->easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
  curl_->easy_setopt(easy, CURLOPT_USERAGENT, "mahjong/1");

  for (const std::string& header : options.headers) {
    curl_slist* grown = curl_->slist_append(request.headerList_, header.c_str());
    if (!grown) return false;
    request.headerList_ = grown;
  }
  if (request.method == WebRequest::Method::Post) {
    curl_->easy_setopt(easy, CURLOPT_POST, 1L);
    curl_->easy_setopt(easy, CURLOPT_POSTFIELDS, request.postBody_.data());
    curl_->easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.postBody_.size()));
    if (!contentType.empty()) {
      curl_slist* grown = curl_->slist_append(request.headerList_, ("Content-Type: " + contentType).c_str());
      if (!grown) return false;
      request.headerList_ = grown;
    }
  }
  if (request.headerList_) curl_->easy_setopt(easy, CURLOPT_HTTPHEADER, request.headerList_);
  return true;
}

// Appends the body, refusing it once it would pass the cap; the first call reserves the announced size.
size_t WebClient::OnBody(char* data, size_t size, size_t count, void* user) {
  WebRequest& request = *static_cast<WebRequest*>(user);
  const size_t length = size * count;
  const size_t cap = request.options_.maxBodyBytes;
  if (length > cap - std::min(cap, request.body.size())) {
    request.overCap_ = true;
    return 0;  // anything but `length` makes libcurl abort with a write error
  }
  if (request.body.empty()) {
    curl_off_t announced = -1;
    if (request.curl_->easy_getinfo(request.easy_, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced) ==
            CURLE_OK &&
        announced > 0) {
      request.body.reserve(
          static_cast<size_t>(std::min<curl_off_t>(announced, static_cast<curl_off_t>(cap))));
    }
  }
  request.body.append(data, length);
  return length;
}

void WebClient::Poll() {
  if (polling_) return;  // a callback that polls again would re-enter libcurl's delivery loop
  polling_ = true;
  completed_.clear();
  completed_.swap(failedEarly_);

  if (multi_ && !active_.empty()) {
    int running = 0;
    curl_->multi_perform(multi_, &running);
    int queued = 0;
    while (CURLMsg* message = curl_->multi_info_read(multi_, &queued)) {
      if (message->msg != CURLMSG_DONE) continue;
      WebRequest* raw = nullptr;
      curl_->easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, reinterpret_cast<char**>(&raw));
      CURLcode code = message->data.result;
      auto it =
          std::find_if(active_.begin(), active_.end(), [&](const RequestPtr& p) { return p.get() == raw; });
      if (it == active_.end()) continue;
      RequestPtr request = std::move(*it);
      *it = std::move(active_.back());
      active_.pop_back();
      if (FollowRedirect(*request, code)) {
        active_.push_back(std::move(request));
        continue;
      }
      if (!request->done_ && request->easy_) Finish(*request, code);
      if (StartDigest(request)) continue;
      completed_.push_back(std::move(request));
    }
  }
  CollectDigests();

  DeliverCompleted();
  polling_ = false;
}

void WebClient::Finish(WebRequest& request, int curlCode) {
  CURLcode code = static_cast<CURLcode>(curlCode);
  long status = 0;
  curl_->easy_getinfo(request.easy_, CURLINFO_RESPONSE_CODE, &status);
  request.status = status;
  if (request.overCap_ || code == CURLE_FILESIZE_EXCEEDED) {
    request.error = BodyOverText(request.options_.maxBodyBytes);
  } else if (code == CURLE_OPERATION_TIMEDOUT) {
    request.error = "timed out";
  } else if (code == CURLE_UNSUPPORTED_PROTOCOL) {
    request.error = "unsupported scheme";
  } else if (code == CURLE_TOO_MANY_REDIRECTS) {
    request.error = "too many redirects";
  } else if (code != CURLE_OK) {
    request.error = request.errorBuffer_[0] ? request.errorBuffer_ : curl_->easy_strerror(code);
  } else if (status < 200 || status >= 300) {
    request.error = "HTTP " + std::to_string(status);
  }
  // A transport failure leaves a partial body; an HTTP error keeps its page for the caller's log.
  if (code != CURLE_OK || request.overCap_) request.body.clear();
  Detach(request);
}

bool WebClient::FollowRedirect(WebRequest& request, int curlCode) {
  if (static_cast<CURLcode>(curlCode) != CURLE_OK || request.overCap_) return false;
  long status = 0;
  curl_->easy_getinfo(request.easy_, CURLINFO_RESPONSE_CODE, &status);
  if (status < 300 || status >= 400 || request.options_.maxRedirects <= 0) return false;
  char* location = nullptr;
  if (curl_->easy_getinfo(request.easy_, CURLINFO_REDIRECT_URL, &location) != CURLE_OK || !location ||
      !*location)
    return false;  // a 3xx without a place to go is an HTTP error like any other
  const std::string next = location;
  request.status = status;
  if (!IsHttpUrl(next)) {
    FailRedirect(request, "unsupported scheme", true);
    return false;
  }
  const std::string from = HostOf(*curl_, request.url);
  const std::string to = HostOf(*curl_, next);
  if (to.empty() || to != from) {
    FailRedirect(request, "redirect to another host (" + (to.empty() ? next : to) + ")", true);
    return false;
  }
  if (request.hops_ >= request.options_.maxRedirects) {
    FailRedirect(request, "too many redirects", false);
    return false;
  }
  ++request.hops_;
  request.body.clear();
  curl_->multi_remove_handle(multi_, request.easy_);
  bool ok = curl_->easy_setopt(request.easy_, CURLOPT_URL, next.c_str()) == CURLE_OK;
  // As browsers do: 301, 302 and 303 turn a POST into a GET; 307 and 308 keep it.
  if (ok && request.method == WebRequest::Method::Post && status <= 303)
    ok = curl_->easy_setopt(request.easy_, CURLOPT_HTTPGET, 1L) == CURLE_OK;
  if (!ok || curl_->multi_add_handle(multi_, request.easy_) != CURLM_OK) {
    FailRedirect(request, "could not follow the redirect", false);
    return false;
  }
  return true;
}

void WebClient::FailRedirect(WebRequest& request, std::string error, bool refused) {
  request.error = std::move(error);
  request.refused = refused;
  request.body.clear();
  Detach(request);
}

bool WebClient::StartDigest(const RequestPtr& request) {
  const bool succeeded = request->error.empty() && request->status >= 200 && request->status < 300;
  if (!request->options_.digest || !succeeded) return false;
  WebRequest* raw = request.get();
  // The worker reads only the body and the digest; nothing else of the request changes until it is done.
  raw->digest_ = std::async(std::launch::async, [raw] { raw->options_.digest(raw->body); });
  digesting_.push_back(request);
  return true;
}

void WebClient::CollectDigests() {
  for (size_t i = 0; i < digesting_.size();) {
    RequestPtr& request = digesting_[i];
    if (!IsReady(request->digest_)) {
      ++i;
      continue;
    }
    try {
      request->digest_.get();
    } catch (const std::exception& e) {
      Log::Error(std::string("web request digest failed: ") + e.what());
    } catch (...) {
      Log::Error("web request digest failed with an unknown exception");
    }
    completed_.push_back(std::move(request));
    request = std::move(digesting_.back());
    digesting_.pop_back();
  }
  std::erase_if(abandoned_, [](const RequestPtr& request) {
    if (!IsReady(request->digest_)) return false;
    try {
      request->digest_.get();
    } catch (...) {
    }
    request->body.clear();
    return true;
  });
}

void WebClient::Detach(WebRequest& request) {
  if (request.easy_) {
    if (multi_) curl_->multi_remove_handle(multi_, request.easy_);
    if (spareHandles_.size() < kMaxSpareHandles) {
      curl_->easy_reset(request.easy_);
      spareHandles_.push_back(request.easy_);
    } else {
      curl_->easy_cleanup(request.easy_);
    }
    request.easy_ = nullptr;
  }
  if (request.headerList_) {
    curl_->slist_free_all(request.headerList_);
    request.headerList_ = nullptr;
  }
}

void WebClient::Cancel(const RequestPtr& request) {
  if (!request || request->done_) return;
  if (TakeOut(active_, request)) {
    Detach(*request);
  } else if (TakeOut(digesting_, request)) {
    // The worker still reads the body: the request is done for the caller now, and let go later.
    abandoned_.push_back(request);
    request->error = "cancelled";
    request->status = 0;
    request->onComplete = nullptr;
    request->done_ = true;
    return;
  } else if (!TakeOut(failedEarly_, request)) {
    return;
  }
  request->error = "cancelled";
  request->status = 0;
  request->body.clear();
  request->onComplete = nullptr;
  request->done_ = true;
}

}  // namespace engine
