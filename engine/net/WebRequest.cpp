#include "engine/net/WebRequest.h"

#include <curl/curl.h>

namespace engine {

// The client detaches the transfer before it lets go of a request; this only covers a request that was
// never started.
WebRequest::~WebRequest() {
  if (headerList_) curl_slist_free_all(headerList_);
  if (easy_) curl_easy_cleanup(easy_);
}

}  // namespace engine
