// A NotificationBus that records what it is asked to show and close, and can be told to fail, for the
// notification tests. The record outlives the bus (the service owns the bus). Test code.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/notify/NotificationBus.h"

namespace notify_test {

struct BusRecord {
  std::vector<engine::ShownNotification> shown;
  std::vector<uint32_t> closed;
  bool fail = false;  // every call fails as a missing session bus would
  uint32_t nextId = 41;
};

class RecordingBus : public engine::NotificationBus {
 public:
  explicit RecordingBus(std::shared_ptr<BusRecord> record) : record_(std::move(record)) {}

  std::optional<uint32_t> Show(const engine::ShownNotification& n, std::string& error) override {
    if (record_->fail) {
      error = "no session bus";
      return std::nullopt;
    }
    record_->shown.push_back(n);
    return record_->nextId++;
  }
  bool Close(uint32_t busId, std::string& error) override {
    if (record_->fail) {
      error = "no session bus";
      return false;
    }
    record_->closed.push_back(busId);
    return true;
  }

 private:
  std::shared_ptr<BusRecord> record_;
};

}  // namespace notify_test
