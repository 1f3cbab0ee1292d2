#include "engine/net/WebRequest.h"

#include "engine/net/CurlLibrary.h"

namespace engine {

// The client detaches the transfer before it lets go of a request; this only covers a request that was
// never started.
WebRequest::~WebRequest() {
  if (!curl_) return;
  if (headerList_) curl_->slist_free_all(headerList_);
  if (easy_) curl_->easy_cleanup(easy_);
}

}  // namespace engine
