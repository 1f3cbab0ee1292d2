#include "tools/services_server/ServicesServer.h"

#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <fstream>
#include <iterator>
#include <sstream>
#include <vector>

namespace tools {
namespace {

constexpr const char* kDefaultGateAnswer = R"({"is_hit":1,"is_teu":0})";

// A client gets this long for each read or write, and an idle connection this long for its request.
constexpr time_t kSocketTimeoutSeconds = 2;
// Connections served at once at most; each holds a thread while it is read, answered or held back.
constexpr size_t kMaxConnectionThreads = 1024;

// The server's connection workers: a new thread whenever every thread is busy, up to the cap, so a slow
// or idle client holds only its own thread and never a place in a fixed pool that others wait for.
class ConnectionWorkers : public httplib::TaskQueue {
 public:
  explicit ConnectionWorkers(size_t maxThreads) : maxThreads_(maxThreads) {}
  ~ConnectionWorkers() override { shutdown(); }

  void enqueue(std::function<void()> fn) override {
    std::lock_guard<std::mutex> lock(mutex_);
    jobs_.push_back(std::move(fn));
    if (jobs_.size() > idle_ && threads_.size() < maxThreads_) {
      threads_.emplace_back([this] { Work(); });
    } else {
      wake_.notify_one();
    }
  }

  // Serves the connections already taken, then joins every thread.
  void shutdown() override {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (stop_) return;
      stop_ = true;
    }
    wake_.notify_all();
    for (std::thread& thread : threads_) thread.join();
  }

 private:
  void Work() {
    std::unique_lock<std::mutex> lock(mutex_);
    while (true) {
      ++idle_;
      wake_.wait(lock, [this] { return stop_ || !jobs_.empty(); });
      --idle_;
      if (jobs_.empty()) return;
      std::function<void()> job = std::move(jobs_.front());
      jobs_.pop_front();
      lock.unlock();
      job();
      lock.lock();
    }
  }

  const size_t maxThreads_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> jobs_;
  std::vector<std::thread> threads_;
  size_t idle_ = 0;
  bool stop_ = false;
};

// A decoded path with a zero byte or another control character: a file name would be cut short or
// misread by it, so it is refused whole.
bool HasControlByte(const std::string& path) {
  for (char c : path) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return true;
  }
  return false;
}

struct FailModeEntry {
  FailMode mode;
  const char* name;
};
constexpr FailModeEntry kFailModes[] = {
    {FailMode::Silent, "silent"},
    {FailMode::Status500, "500"},
    {FailMode::Garbage, "garbage"},
    {FailMode::Empty, "empty"},
    {FailMode::Huge, "huge"},
    {FailMode::Slow, "slow"},
    {FailMode::RedirectLoop, "redirect-loop"},
    {FailMode::RedirectAway, "redirect-away"},
    {FailMode::Withhold, "withhold"},
};

std::string ContentTypeOf(const std::filesystem::path& file) {
  std::string ext = file.extension().string();
  if (ext == ".csv") return "text/csv; charset=utf-8";
  if (ext == ".json") return "application/json";
  if (ext == ".png") return "image/png";
  if (ext == ".jpg" || ext == ".jpeg") return "image/jpeg";
  if (ext == ".txt") return "text/plain; charset=utf-8";
  // A web build put in the data folder is served from the same origin as the data.
  if (ext == ".html") return "text/html; charset=utf-8";
  if (ext == ".js") return "text/javascript";
  if (ext == ".wasm") return "application/wasm";
  return "application/octet-stream";
}

bool ReadWholeFile(const std::filesystem::path& file, std::string& out) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

// A URL path as a relative path below the data folder; empty when it has "..", "." or empty parts.
std::filesystem::path SafeRelative(const std::string& urlPath) {
  if (urlPath.size() < 2 || urlPath[0] != '/') return {};
  std::filesystem::path out;
  std::stringstream parts(urlPath.substr(1));
  std::string part;
  while (std::getline(parts, part, '/')) {
    // An empty part comes from a doubled slash, as in "/a//b". Backslashes are refused because
    // Windows reads them as separators, which would let one part hold several.
    if (part.empty() || part == "." || part == ".." || part.find('\\') != std::string::npos) return {};
    out /= part;
  }
  // getline gives no empty last part for a trailing slash, so "/selfad/" would otherwise pass as
  // "selfad".
  if (urlPath.back() == '/') return {};
  return out;
}

// Bytes that read as no text format: zeros, high bytes and stray quotes and commas.
std::string GarbageBody() {
  std::string body;
  // The fixed seed makes each call return the same 4096 bytes, so a failing run can be repeated.
  unsigned state = 0x9e3779b9u;
  for (int i = 0; i < 4096; ++i) {
    state = state * 1664525u + 1013904223u;
    body += static_cast<char>(state >> 24);
  }
  body[0] = '\0';
  // The byte 0xff occurs nowhere in valid UTF-8, so the body cannot pass as such text.
  body[1] = static_cast<char>(0xff);
  return body;
}

}  // namespace

const char* FailModeName(FailMode mode) {
  for (const auto& entry : kFailModes) {
    if (entry.mode == mode) return entry.name;
  }
  return "?";
}

std::optional<FailMode> ParseFailMode(const std::string& text) {
  for (const auto& entry : kFailModes) {
    if (text == entry.name) return entry.mode;
  }
  return std::nullopt;
}

ServicesServer::ServicesServer() : ServicesServer(Options{}) {}

ServicesServer::ServicesServer(Options options)
    : options_(std::move(options)), server_(std::make_unique<httplib::Server>()) {
  Reply gate{200, kDefaultGateAnswer, "application/json"};
  if (!options_.gate.empty()) {
    std::filesystem::path file = options_.dataDir / "gate" / (options_.gate + ".json");
    // The gate name comes from the caller and becomes part of a file path, so it goes through the
    // same check as a URL: "../x" is refused. Returning here leaves no thread running.
    if (SafeRelative("/" + options_.gate).empty() || !ReadWholeFile(file, gate.body)) {
      error_ = "no gate answer '" + options_.gate + "' (" + file.string() + ")";
      return;
    }
  }
  // No lock is needed yet, since the server's thread starts in Start.
  files_[kGatePath] = std::move(gate);
  Start();
}

void ServicesServer::Start() {
  // One request per connection: a kept-alive connection would hold the server's stop for seconds.
  server_->set_keep_alive_max_count(1);
  // Short time-outs for every read and write and for the wait for a request, and a worker per connection:
  // idle or slow clients cannot leave the others waiting.
  server_->set_read_timeout(kSocketTimeoutSeconds, 0);
  server_->set_write_timeout(kSocketTimeoutSeconds, 0);
  server_->set_keep_alive_timeout(kSocketTimeoutSeconds);
  server_->new_task_queue = [] { return new ConnectionWorkers(kMaxConnectionThreads); };
  server_->Get(".*", [this](const httplib::Request& req, httplib::Response& res) { Handle(req, res); });
  // Before routing: the route's pattern does not match a path holding a line break at all.
  server_->set_pre_routing_handler([this](const httplib::Request& req, httplib::Response& res) {
    if (!HasControlByte(req.path)) return httplib::Server::HandlerResponse::Unhandled;
    Handle(req, res);
    return httplib::Server::HandlerResponse::Handled;
  });
  int port = options_.port;
  if (port == 0) {
    port = server_->bind_to_any_port("127.0.0.1");
  } else if (!server_->bind_to_port("127.0.0.1", port)) {
    port = -1;
  }
  if (port <= 0) {
    error_ = "cannot listen on 127.0.0.1" + (options_.port ? ":" + std::to_string(options_.port) : "");
    return;
  }
  port_ = port;
  thread_ = std::thread([this] { server_->listen_after_bind(); });
  // stop() only reaches a server whose accept loop runs, so wait for it (the socket already listens).
  for (int i = 0; i < 2000 && !server_->is_running(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

ServicesServer::~ServicesServer() {
  {
    // Wakes the handlers that hold their answer back (silent, slow) before the pool is joined.
    std::lock_guard<std::mutex> lock(mutex_);
    // Changed under the lock so that a handler cannot test stop_, find it false, and then miss the
    // notification before it sleeps.
    stop_ = true;
  }
  stopping_.notify_all();
  // There is no thread to join when the gate answer was missing or the port could not be bound.
  if (thread_.joinable()) {
    server_->stop();
    thread_.join();
  }
}

std::string ServicesServer::BaseUrl() const {
  return "http://127.0.0.1:" + std::to_string(port_);
}

std::string ServicesServer::GateEndpoint() const {
  return BaseUrl() + kGatePath;
}

void ServicesServer::SetGateAnswer(std::string body, int status) {
  std::lock_guard<std::mutex> lock(mutex_);
  files_[kGatePath] = Reply{status, std::move(body), "application/json"};
}

// Answer looks in files_ first, so this hides a file of the same path on disk.
void ServicesServer::SetFile(const std::string& path, std::string body, std::string contentType) {
  std::lock_guard<std::mutex> lock(mutex_);
  files_[path] = Reply{200, std::move(body), std::move(contentType)};
}

// A positive count is used up: with times 2, two requests fail and the third is answered normally.
// A negative count fails without end, and 0 switches the failure off.
void ServicesServer::FailPath(const std::string& path, int status, int times) {
  std::lock_guard<std::mutex> lock(mutex_);
  failures_[path] = Failure{status, times};
}

void ServicesServer::SetFailMode(const std::string& path, FailMode mode) {
  std::lock_guard<std::mutex> lock(mutex_);
  failModes_[path] = mode;
}

void ServicesServer::ClearFailMode(const std::string& path) {
  std::lock_guard<std::mutex> lock(mutex_);
  failModes_.erase(path);
}

std::optional<ServicesServer::Reply> ServicesServer::ReadDataFile(const std::string& path) const {
  std::filesystem::path relative = SafeRelative(path);
  // The gate answers are chosen by flag, not served as files.
  if (relative.empty() || *relative.begin() == "gate") return std::nullopt;
  std::vector<std::filesystem::path> roots;
  if (!options_.dataDir.empty()) roots.push_back(options_.dataDir);
  // The assets folder comes second and just for paths below selfad, so a data file of the same
  // name wins.
  if (!options_.assetsDir.empty() && *relative.begin() == "selfad") roots.push_back(options_.assetsDir);
  for (const auto& root : roots) {
    std::filesystem::path file = root / relative;
    std::error_code ec;
    // The error_code form keeps a missing or unreachable path from throwing; the next root is
    // tried instead. A file that exists but cannot be read ends the search.
    if (!std::filesystem::is_regular_file(file, ec)) continue;
    Reply reply{200, {}, ContentTypeOf(file)};
    if (!ReadWholeFile(file, reply.body)) return std::nullopt;
    return reply;
  }
  return std::nullopt;
}

// The caller must hold mutex_, because files_ is read here without a lock. Locking here as well
// would deadlock, since a std::mutex cannot be taken twice by one thread.
ServicesServer::Reply ServicesServer::Answer(const std::string& path) const {
  if (auto it = files_.find(path); it != files_.end()) return it->second;
  if (auto reply = ReadDataFile(path)) return *reply;
  return Reply{404, "not found", "text/plain"};
}

void ServicesServer::Handle(const httplib::Request& req, httplib::Response& res) {
  Request seen{req.path, {}};
  for (const auto& [key, value] : req.params) seen.query[key] = value;
  std::optional<FailMode> mode;
  std::optional<Reply> failed;
  Reply reply;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    requests_.push_back(std::move(seen));
    if (HasControlByte(req.path)) {
      failed = Reply{400, "bad path", "text/plain"};
    } else if (auto it = failures_.find(req.path); it != failures_.end() && it->second.times != 0) {
      if (it->second.times > 0) --it->second.times;
      failed = Reply{it->second.status, "failure", "text/plain"};
    } else if (auto m = failModes_.find(req.path); m != failModes_.end()) {
      mode = m->second;
    }
    reply = failed ? *failed : Answer(req.path);
  }
  if (options_.log) {
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started_).count();
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "+%.3f", seconds);
    std::string what = mode ? std::string("fail:") + FailModeName(*mode)
                            : std::to_string(reply.status) + " " + std::to_string(reply.body.size());
    options_.log(std::string(stamp) + " " + req.method + " " + req.target + " " + what);
  }
  if (mode) {
    Misbehave(*mode, req, res, reply);
    return;
  }
  res.status = reply.status;
  res.set_content(reply.body, reply.contentType.c_str());
}

// True when the full time has passed, false when the server is stopping. mutex_ is released during
// the wait, so other requests go on. With stop_ already set it returns at once.
bool ServicesServer::Wait(std::chrono::milliseconds duration) {
  std::unique_lock<std::mutex> lock(mutex_);
  return !stopping_.wait_for(lock, duration, [this] { return stop_; });
}

void ServicesServer::Misbehave(FailMode mode, const httplib::Request& req, httplib::Response& res,
                               const Reply& normal) {
  switch (mode) {
    case FailMode::Silent:
      // Holds the connection without a byte until the server stops (an hour at most).
      Wait(std::chrono::hours(1));
      res.status = 500;  // only reached while stopping; the client gets nothing useful either way
      return;
    case FailMode::Status500:
      res.status = 500;
      res.set_content("internal server error", "text/plain");
      return;
    case FailMode::Garbage:
      res.status = 200;
      res.set_content(GarbageBody(), normal.contentType.c_str());
      return;
    case FailMode::Empty:
      res.status = 200;
      res.set_content("", normal.contentType.c_str());
      return;
    case FailMode::Huge:
      res.status = 200;
      res.set_content_provider(kHugeBytes, normal.contentType,
                               [](size_t offset, size_t length, httplib::DataSink& sink) {
                                 static const std::string block(64 * 1024, 'x');
                                 (void)offset;
                                 // A write that fails means the client hung up: stop sending.
                                 return sink.write(block.data(), std::min(length, block.size()));
                               });
      return;
    case FailMode::Slow: {
      res.status = normal.status;
      auto body = std::make_shared<std::string>(normal.body.empty() ? std::string(" ") : normal.body);
      res.set_content_provider(body->size(), normal.contentType,
                               [this, body](size_t offset, size_t, httplib::DataSink& sink) {
                                 if (!sink.write(body->data() + offset, 1)) return false;
                                 return Wait(std::chrono::seconds(1));
                               });
      return;
    }
    case FailMode::RedirectLoop: {
      // Each hop counts up, so the loop shows in the log, and never ends.
      int hop = 0;
      if (req.has_param("hop")) hop = std::atoi(req.get_param_value("hop").c_str());
      res.set_redirect(req.path + "?hop=" + std::to_string(hop + 1), 302);
      return;
    }
    case FailMode::RedirectAway:
      // The same server under another name: a client that follows it has left the host it was given.
      res.set_redirect("http://localhost:" + std::to_string(port_) + req.path + "?away=1", 302);
      return;
    case FailMode::Withhold:
      res.status = 404;
      res.set_content("not found", "text/plain");
      return;
  }
}

// Compares the path without its query, so "/a?x=1" counts as a request of "/a".
int ServicesServer::RequestCount(const std::string& path) const {
  std::lock_guard<std::mutex> lock(mutex_);
  int n = 0;
  for (const auto& request : requests_) n += request.path == path;
  return n;
}

std::vector<ServicesServer::Request> ServicesServer::Requests() const {
  std::lock_guard<std::mutex> lock(mutex_);
  // Returns a copy made under the lock, which the caller can read while new requests arrive.
  return requests_;
}

}  // namespace tools
