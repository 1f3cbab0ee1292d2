// The request calls of WebClient that only fill in the defaults: the same for the desktop client (libcurl)
// and the browser's, which each define Start.
#include "engine/net/WebClient.h"

#include <utility>

namespace engine {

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

}  // namespace engine
