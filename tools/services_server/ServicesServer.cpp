#include "tools/services_server/ServicesServer.h"

#include <httplib.h>

#include <chrono>

namespace tools {

ServicesServer::ServicesServer() : server_(std::make_unique<httplib::Server>()) {
  // One request per connection: a kept-alive connection would hold the server's stop for seconds.
  server_->set_keep_alive_max_count(1);
  files_[kGatePath] = Reply{200, R"({"is_hit":1,"is_teu":0})", "application/json"};
  server_->Get(".*", [this](const httplib::Request& req, httplib::Response& res) {
    Request seen{req.path, {}};
    for (const auto& [key, value] : req.params) seen.query[key] = value;
    Reply reply;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      requests_.push_back(std::move(seen));
      reply = Answer(req.path);
    }
    res.status = reply.status;
    res.set_content(reply.body, reply.contentType.c_str());
  });
  int port = server_->bind_to_any_port("127.0.0.1");
  if (port <= 0) return;
  port_ = port;
  thread_ = std::thread([this] { server_->listen_after_bind(); });
  // stop() only reaches a server whose accept loop runs, so wait for it (the socket already listens).
  for (int i = 0; i < 2000 && !server_->is_running(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

ServicesServer::~ServicesServer() {
  server_->stop();
  if (thread_.joinable()) thread_.join();
}

std::string ServicesServer::BaseUrl() const {
  return "http://127.0.0.1:" + std::to_string(port_);
}

std::string ServicesServer::GateEndpoint() const {
  return BaseUrl() + kGatePath;
}

void ServicesServer::SetGateAnswer(std::string body, int status) {
  std::lock_guard<std::mutex> lock(mutex_);
  // One request per connection: a kept-alive connection would hold the server's stop for seconds.
  server_->set_keep_alive_max_count(1);
  files_[kGatePath] = Reply{status, std::move(body), "application/json"};
}

void ServicesServer::SetFile(const std::string& path, std::string body, std::string contentType) {
  std::lock_guard<std::mutex> lock(mutex_);
  files_[path] = Reply{200, std::move(body), std::move(contentType)};
}

void ServicesServer::FailPath(const std::string& path, int status, int times) {
  std::lock_guard<std::mutex> lock(mutex_);
  failures_[path] = Failure{status, times};
}

ServicesServer::Reply ServicesServer::Answer(const std::string& path) {
  if (auto it = failures_.find(path); it != failures_.end() && it->second.times != 0) {
    if (it->second.times > 0) --it->second.times;
    return Reply{it->second.status, "failure", "text/plain"};
  }
  if (auto it = files_.find(path); it != files_.end()) return it->second;
  return Reply{404, "not found", "text/plain"};
}

int ServicesServer::RequestCount(const std::string& path) const {
  std::lock_guard<std::mutex> lock(mutex_);
  int n = 0;
  for (const auto& request : requests_) n += request.path == path;
  return n;
}

std::vector<ServicesServer::Request> ServicesServer::Requests() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return requests_;
}

}  // namespace tools
