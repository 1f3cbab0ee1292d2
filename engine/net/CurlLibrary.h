// libcurl, opened when the first request is made instead of linked: a game that asks nothing never maps or
// relocates the TLS stack behind it (OpenSSL, GnuTLS, p11-kit, LDAP, ...). Holds the few functions the
// desktop WebClient calls, resolved once; the library stays loaded for the rest of the process.
#pragma once

#include <curl/curl.h>

#include <memory>
#include <string>

namespace engine {

struct CurlLibrary {
  // The name Debian's libcurl4 installs; what the shared client opens.
  static constexpr const char* kDefaultName = "libcurl.so.4";

  // Opens `name` and resolves every function (and runs libcurl's global init once per process); null with
  // the reason in `error` when the library is missing or lacks one of them.
  static std::shared_ptr<const CurlLibrary> Load(const std::string& name, std::string& error);

  // Each has the type of the libcurl function it stands for (curl.h's declarations).
  decltype(&::curl_multi_init) multi_init = nullptr;
  decltype(&::curl_multi_setopt) multi_setopt = nullptr;
  decltype(&::curl_multi_add_handle) multi_add_handle = nullptr;
  decltype(&::curl_multi_remove_handle) multi_remove_handle = nullptr;
  decltype(&::curl_multi_perform) multi_perform = nullptr;
  decltype(&::curl_multi_info_read) multi_info_read = nullptr;
  decltype(&::curl_multi_strerror) multi_strerror = nullptr;
  decltype(&::curl_multi_cleanup) multi_cleanup = nullptr;
  decltype(&::curl_easy_init) easy_init = nullptr;
  decltype(&::curl_easy_setopt) easy_setopt = nullptr;
  decltype(&::curl_easy_getinfo) easy_getinfo = nullptr;
  decltype(&::curl_easy_strerror) easy_strerror = nullptr;
  decltype(&::curl_easy_reset) easy_reset = nullptr;
  decltype(&::curl_easy_cleanup) easy_cleanup = nullptr;
  decltype(&::curl_slist_append) slist_append = nullptr;
  decltype(&::curl_slist_free_all) slist_free_all = nullptr;
  decltype(&::curl_url) url = nullptr;
  decltype(&::curl_url_set) url_set = nullptr;
  decltype(&::curl_url_get) url_get = nullptr;
  decltype(&::curl_url_cleanup) url_cleanup = nullptr;
  decltype(&::curl_free) free_text = nullptr;

  CurlLibrary() = default;
  ~CurlLibrary();
  CurlLibrary(const CurlLibrary&) = delete;
  CurlLibrary& operator=(const CurlLibrary&) = delete;

 private:
  void* handle_ = nullptr;
};

}  // namespace engine
