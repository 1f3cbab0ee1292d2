#include "engine/net/CurlLibrary.h"

#include <dlfcn.h>

#include <mutex>

namespace engine {
namespace {

template <class Function>
bool Resolve(void* handle, const char* symbol, Function& out, std::string& error) {
  out = reinterpret_cast<Function>(dlsym(handle, symbol));
  if (!out) error = std::string("no ") + symbol + " in it";
  return out != nullptr;
}

}  // namespace

std::shared_ptr<const CurlLibrary> CurlLibrary::Load(const std::string& name, std::string& error) {
  // Kept mapped after the last client lets go: libcurl's global state (and OpenSSL's exit handlers) must
  // outlive every handle, and a second client finds it loaded.
  void* handle = dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
  if (!handle) {
    const char* reason = dlerror();
    error = reason ? reason : "cannot be opened";
    return nullptr;
  }
  auto library = std::make_shared<CurlLibrary>();
  library->handle_ = handle;
  bool ok = true;
  decltype(&::curl_global_init) globalInit = nullptr;
  ok = ok && Resolve(handle, "curl_global_init", globalInit, error);
  ok = ok && Resolve(handle, "curl_multi_init", library->multi_init, error);
  ok = ok && Resolve(handle, "curl_multi_setopt", library->multi_setopt, error);
  ok = ok && Resolve(handle, "curl_multi_add_handle", library->multi_add_handle, error);
  ok = ok && Resolve(handle, "curl_multi_remove_handle", library->multi_remove_handle, error);
  ok = ok && Resolve(handle, "curl_multi_perform", library->multi_perform, error);
  ok = ok && Resolve(handle, "curl_multi_info_read", library->multi_info_read, error);
  ok = ok && Resolve(handle, "curl_multi_strerror", library->multi_strerror, error);
  ok = ok && Resolve(handle, "curl_multi_cleanup", library->multi_cleanup, error);
  ok = ok && Resolve(handle, "curl_easy_init", library->easy_init, error);
  ok = ok && Resolve(handle, "curl_easy_setopt", library->easy_setopt, error);
  ok = ok && Resolve(handle, "curl_easy_getinfo", library->easy_getinfo, error);
  ok = ok && Resolve(handle, "curl_easy_strerror", library->easy_strerror, error);
  ok = ok && Resolve(handle, "curl_easy_reset", library->easy_reset, error);
  ok = ok && Resolve(handle, "curl_easy_cleanup", library->easy_cleanup, error);
  ok = ok && Resolve(handle, "curl_slist_append", library->slist_append, error);
  ok = ok && Resolve(handle, "curl_slist_free_all", library->slist_free_all, error);
  ok = ok && Resolve(handle, "curl_url", library->url, error);
  ok = ok && Resolve(handle, "curl_url_set", library->url_set, error);
  ok = ok && Resolve(handle, "curl_url_get", library->url_get, error);
  ok = ok && Resolve(handle, "curl_url_cleanup", library->url_cleanup, error);
  ok = ok && Resolve(handle, "curl_free", library->free_text, error);
  if (!ok) return nullptr;
  static std::once_flag once;
  std::call_once(once, [&] { globalInit(CURL_GLOBAL_DEFAULT); });
  return library;
}

CurlLibrary::~CurlLibrary() {
  if (handle_) dlclose(handle_);
}

}  // namespace engine
