// The browser's WebClient: each request goes through the page's fetch() (the JavaScript below), which
// keeps its result in a table until Poll() takes it in on the main thread, so nothing reaches the game
// between frames. The same rules as the desktop's client where a page can keep them: only http and https,
// the body cap (announced or streamed), the total time-out, and no answer taken from another host after a
// redirect. What a page cannot do, it says plainly: the browser follows redirects itself (up to its own
// limit; a redirect it will not follow shows only as a failed fetch, which a probe without following
// tells apart from a lost connection), and it has no separate connect time-out. The browser build has no
// threads: a request's digest runs here on the main thread, before its completion.
#include <emscripten.h>

#include <algorithm>
#include <exception>

#include "engine/log/Log.h"
#include "engine/net/WebClient.h"

namespace engine {
namespace {

// Starts one fetch under `id` (headers one a line: a backslash does not survive EM_JS, hence the char code).
// Same-origin requests use the same-origin mode, in which the browser never follows a redirect to another
// origin (it fails the fetch before asking there); other origins need the server's CORS answer, and a
// redirect that left the first host is refused once its answer is in.
EM_JS(void, mahjong_fetch_start,
      (int id, const char* urlText, int post, const char* bodyData, int bodyLength, const char* headerText,
       double timeoutMs, double cap),
      {
        var table = Module.mahjongFetches || (Module.mahjongFetches = {});
        var entry = {done : false, status : 0, error : "", refused : false, body : null, abort : null};
        table[id] = entry;
        var url = UTF8ToString(urlText);
        // An HTTP error keeps its page (for the caller's log); every other failure drops the body.
        var finish = function(error, refused, keepBody) {
          if (entry.done) return;
          entry.done = true;
          if (error) {
            entry.error = error;
            entry.refused = !!refused;
            if (!keepBody) entry.body = null;
          }
          if (entry.timer) clearTimeout(entry.timer);
        };
        var target;
        try {
          target = new URL(url);
        } catch (e) {
          finish('not a usable address');
          return;
        }
        var sameOrigin = target.origin == location.origin;
        var headers = new Headers();
        UTF8ToString(headerText).split(String.fromCharCode(10)).forEach(function(line) {
          var colon = line.indexOf(':');
          if (colon <= 0) return;
          var value = line.substring(colon + 1).trim();
          // An empty value only removes a header libcurl would add; the browser adds none of those.
          if (!value) return;
          try {
            headers.append(line.substring(0, colon).trim(), value);
          } catch (e) {
          }
        });
        var controller = new AbortController();
        var init = {
          method : post ? 'POST' : 'GET',
          headers : headers,
          mode : sameOrigin ? 'same-origin' : 'cors',
          credentials : 'omit',
          redirect : 'follow',
          cache : 'no-cache',
          signal : controller.signal
        };
        if (post) init.body = HEAPU8.slice(bodyData, bodyData + bodyLength);
        var why = "";
        entry.abort = function(reason) {
          why = reason;
          controller.abort();
        };
        if (timeoutMs > 0)
          entry.timer = setTimeout(
              function() { entry.abort('timed out'); }, timeoutMs);
        var over = 'body over ' + cap + ' bytes';
        fetch(url, init)
            .then(function(response) {
              entry.status = response.status;
              if (response.redirected) {
                var landed = new URL(response.url);
                if (landed.hostname.toLowerCase() != target.hostname.toLowerCase()) {
                  controller.abort();
                  finish('redirect to another host (' + landed.hostname + ')', true);
                  return;
                }
              }
              var announced = Number(response.headers.get('Content-Length'));
              if (announced > cap) {
                controller.abort();
                finish(over);
                return;
              }
              var chunks = [];
              var total = 0;
              var reader = response.body ? response.body.getReader() : null;
              var done = function() {
                var body = new Uint8Array(total);
                var at = 0;
                chunks.forEach(function(chunk) {
                  body.set(chunk, at);
                  at += chunk.length;
                });
                entry.body = body;
                finish(response.ok ? "" : 'HTTP ' + response.status, false, true);
              };
              if (!reader) {
                done();
                return;
              }
              var pump = function() {
                return reader.read().then(function(step) {
                  if (entry.done) return;
                  if (step.done) {
                    done();
                    return;
                  }
                  total += step.value.length;
                  if (total > cap) {
                    controller.abort();
                    finish(over);
                    return;
                  }
                  chunks.push(step.value);
                  return pump();
                });
              };
              return pump();
            })
            .catch(function(error) {
              if (entry.done) return;
              if (why) {
                finish(why);
                return;
              }
              if (!sameOrigin) {
                finish('fetch failed: ' + error.message);
                return;
              }
              // A same-origin fetch fails as a whole when the browser would not follow its redirect (to
              // another origin, or past its own limit): asked again without following, the answer tells.
              fetch(url, {
                method : init.method,
                mode : 'same-origin',
                credentials : 'omit',
                redirect : 'manual',
                cache : 'no-cache',
                signal : controller.signal
              })
                  .then(function(probe) {
                    if (probe.type == 'opaqueredirect') {
                      finish('redirect not followed (to another host, or too many)', true);
                    } else {
                      finish('fetch failed: ' + error.message);
                    }
                  })
                  .catch(function() { finish(why || 'fetch failed: ' + error.message); });
            });
      });

// 0 while running, 1 when done.
EM_JS(int, mahjong_fetch_done, (int id), {
  var entry = Module.mahjongFetches && Module.mahjongFetches[id];
  return entry && entry.done ? 1 : 0;
});

EM_JS(int, mahjong_fetch_status, (int id), { return Module.mahjongFetches[id].status; });
EM_JS(int, mahjong_fetch_refused, (int id), { return Module.mahjongFetches[id].refused ? 1 : 0; });
EM_JS(int, mahjong_fetch_error_length, (int id),
      { return lengthBytesUTF8(Module.mahjongFetches[id].error); });
EM_JS(void, mahjong_fetch_copy_error, (int id, char* out, int room),
      { stringToUTF8(Module.mahjongFetches[id].error, out, room); });
EM_JS(int, mahjong_fetch_body_length, (int id), {
  var body = Module.mahjongFetches[id].body;
  return body ? body.length : 0;
});
EM_JS(void, mahjong_fetch_copy_body, (int id, char* out), {
  var body = Module.mahjongFetches[id].body;
  if (body) HEAPU8.set(body, out);
});

// Forgets a fetch; one still running is stopped first.
EM_JS(void, mahjong_fetch_drop, (int id), {
  var table = Module.mahjongFetches;
  var entry = table && table[id];
  if (!entry) return;
  if (!entry.done && entry.abort) entry.abort('cancelled');
  if (entry.timer) clearTimeout(entry.timer);
  delete table[id];
});

// Ids are never reused within a page.
int NextFetchId() {
  static int next = 0;
  return ++next;
}

std::string JoinHeaders(const std::vector<std::string>& headers, const std::string& contentType) {
  std::string text;
  for (const std::string& header : headers) text += header + "\n";
  if (!contentType.empty()) text += "Content-Type: " + contentType + "\n";
  return text;
}

}  // namespace

WebClient::WebClient() {
  active_.reserve(16);
  completed_.reserve(16);
}

WebClient::~WebClient() {
  EndRequests();
}

WebClient::RequestPtr WebClient::Start(std::string url, WebRequest::Method method, std::string body,
                                       std::string contentType, const WebRequestOptions& options,
                                       WebRequest::Callback onComplete) {
  RequestPtr request = NewRequest(std::move(url), method, std::move(body), options, std::move(onComplete));
  if (!request->error.empty()) return request;
  if (!Configure(*request, contentType)) {
    if (request->error.empty()) request->error = "could not set up the request";
    failedEarly_.push_back(request);
    return request;
  }
  active_.push_back(request);
  return request;
}

bool WebClient::Configure(WebRequest& request, const std::string& contentType) {
  const int id = NextFetchId();
  request.fetchId_ = id;
  const WebRequestOptions& options = request.options_;
  const std::string headers = JoinHeaders(options.headers, contentType);
  const bool post = request.method == WebRequest::Method::Post;
  mahjong_fetch_start(id, request.url.c_str(), post ? 1 : 0, request.postBody_.data(),
                      static_cast<int>(request.postBody_.size()), headers.c_str(),
                      static_cast<double>(options.totalTimeout.count()),
                      static_cast<double>(options.maxBodyBytes));
  return true;
}

size_t WebClient::OnBody(char*, size_t, size_t, void*) {
  return 0;
}

void WebClient::Poll() {
  if (polling_) return;
  polling_ = true;
  completed_.clear();
  completed_.swap(failedEarly_);
  for (size_t i = 0; i < active_.size();) {
    RequestPtr& request = active_[i];
    if (!mahjong_fetch_done(request->fetchId_)) {
      ++i;
      continue;
    }
    Finish(*request, 0);
    RequestPtr finished = std::move(request);
    request = std::move(active_.back());
    active_.pop_back();
    // No worker threads in the page: the digest runs now, before the completion, as it would have there.
    const bool succeeded = finished->error.empty() && finished->status >= 200 && finished->status < 300;
    if (succeeded && finished->options_.digest) {
      try {
        finished->options_.digest(finished->body);
      } catch (const std::exception& e) {
        Log::Error(std::string("web request digest failed: ") + e.what());
      } catch (...) {
        Log::Error("web request digest failed with an unknown exception");
      }
    }
    completed_.push_back(std::move(finished));
  }
  DeliverCompleted();
  polling_ = false;
}

void WebClient::Finish(WebRequest& request, int) {
  const int id = request.fetchId_;
  request.status = mahjong_fetch_status(id);
  request.refused = mahjong_fetch_refused(id) != 0;
  const int errorLength = mahjong_fetch_error_length(id);
  if (errorLength > 0) {
    request.error.assign(static_cast<size_t>(errorLength) + 1, '\0');
    mahjong_fetch_copy_error(id, request.error.data(), errorLength + 1);
    request.error.resize(static_cast<size_t>(errorLength));
  }
  const int bodyLength = mahjong_fetch_body_length(id);
  request.body.assign(static_cast<size_t>(bodyLength), '\0');
  if (bodyLength > 0) mahjong_fetch_copy_body(id, request.body.data());
  Detach(request);
}

void WebClient::Detach(WebRequest& request) {
  if (request.fetchId_ != 0) mahjong_fetch_drop(request.fetchId_);
  request.fetchId_ = 0;
}

void WebClient::Cancel(const RequestPtr& request) {
  if (!request || request->done_) return;
  if (TakeOut(active_, request)) {
    Detach(*request);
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
