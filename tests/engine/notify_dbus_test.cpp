// DbusNotificationBus against a real private bus: a dbus-daemon started for the test (skipped where
// none is installed) with a stand-in notification server on it that records the calls it gets.
#include <gtest/gtest.h>

#include <dbus/dbus.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <thread>

#include "engine/log/Log.h"
#include "engine/notify/DbusNotificationBus.h"
#include "engine/notify/LocalNotifications.h"
#include "engine/platform/LocalClock.h"
#include "tests/support/ScratchDir.h"

extern char** environ;

namespace engine {
namespace {

namespace fs = std::filesystem;

// Tries the PATH directories in order and returns the first executable match. Empty entries are
// skipped, and an empty path means nothing was found, which SetUp turns into a skipped test.
fs::path FindProgram(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::stringstream dirs(path ? path : "/usr/bin:/bin");
  std::string dir;
  while (std::getline(dirs, dir, ':')) {
    fs::path candidate = fs::path(dir) / name;
    if (!dir.empty() && ::access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return {};
}

struct Received {
  std::string appName, title, body;
  uint32_t replaces = 0;
  // Stays -1 unless a hint named "urgency" arrives with the byte type, so a missing or wrongly
  // typed hint differs from any real level.
  int urgency = -1;
};

// The notification server's side: owns org.freedesktop.Notifications on the bus and answers Notify with
// ids 1, 2, ... from a thread of its own.
class StandInServer {
 public:
  // With ownName false the connection joins the bus without taking the notification name, which
  // gives a bus with a peer but no notification server. The thread starts last, so a failed start
  // leaves none running and the connection is not shared during set-up.
  bool Start(const std::string& address, bool ownName, std::string& error) {
    DBusError err;
    dbus_error_init(&err);
    // A private connection belongs to its opener, so the destructor may close it, which libdbus
    // forbids for shared ones. Opened by address, it also has to be registered before the bus will
    // route messages to it.
    connection_ = dbus_connection_open_private(address.c_str(), &err);
    if (!connection_ || !dbus_bus_register(connection_, &err)) {
      error = err.message ? err.message : "cannot connect";
      dbus_error_free(&err);
      return false;
    }
    if (ownName &&
        dbus_bus_request_name(connection_, "org.freedesktop.Notifications", DBUS_NAME_FLAG_DO_NOT_QUEUE,
                              &err) != DBUS_REQUEST_NAME_REPLY_PRIMARY_OWNER) {
      error = "cannot own the name";
      dbus_error_free(&err);
      return false;
    }
    thread_ = std::thread([this] { Loop(); });
    return true;
  }
  ~StandInServer() {
    // The order matters: Loop uses the connection without a lock, so it must have ended before the
    // connection is closed. It notices the flag after at most about 50 ms of waiting.
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    if (connection_) {
      dbus_connection_close(connection_);
      dbus_connection_unref(connection_);
    }
  }
  // Returns a copy made under the lock, so the caller can inspect it while the server thread goes
  // on recording.
  std::vector<Received> notified() {
    std::lock_guard<std::mutex> lock(mutex_);
    return notified_;
  }
  std::vector<uint32_t> closed() {
    std::lock_guard<std::mutex> lock(mutex_);
    return closed_;
  }

 private:
  void Loop() {
    while (!stop_) {
      // Blocks for up to 50 ms for traffic and also writes out queued replies. The inner loop then
      // empties the queue, and each popped message is ours to release.
      dbus_connection_read_write(connection_, 50);
      while (DBusMessage* message = dbus_connection_pop_message(connection_)) {
        Handle(message);
        dbus_message_unref(message);
      }
    }
  }
  void Handle(DBusMessage* message) {
    const char* interface = "org.freedesktop.Notifications";
    if (dbus_message_is_method_call(message, interface, "Notify")) {
      Received r;
      DBusMessageIter args;
      // The arguments are read by position, so each dbus_message_iter_next counts, including those
      // that step over the icon and the actions.
      dbus_message_iter_init(message, &args);
      const char* text = nullptr;
      dbus_message_iter_get_basic(&args, &text);
      // The text pointer refers to memory inside the message, which Loop releases after Handle
      // returns, so it is copied into a string.
      r.appName = text;
      dbus_message_iter_next(&args);
      dbus_message_iter_get_basic(&args, &r.replaces);
      dbus_message_iter_next(&args);  // icon
      dbus_message_iter_next(&args);
      dbus_message_iter_get_basic(&args, &text);
      r.title = text;
      dbus_message_iter_next(&args);
      dbus_message_iter_get_basic(&args, &text);
      r.body = text;
      dbus_message_iter_next(&args);  // actions
      dbus_message_iter_next(&args);
      DBusMessageIter hints, entry, variant;
      dbus_message_iter_recurse(&args, &hints);
      while (dbus_message_iter_get_arg_type(&hints) == DBUS_TYPE_DICT_ENTRY) {
        dbus_message_iter_recurse(&hints, &entry);
        const char* key = nullptr;
        dbus_message_iter_get_basic(&entry, &key);
        dbus_message_iter_next(&entry);
        dbus_message_iter_recurse(&entry, &variant);
        // The type is checked before reading because dbus_message_iter_get_basic writes as many
        // bytes as the actual type has, and the target here is a single byte.
        if (std::string(key) == "urgency" && dbus_message_iter_get_arg_type(&variant) == DBUS_TYPE_BYTE) {
          unsigned char urgency = 0;
          dbus_message_iter_get_basic(&variant, &urgency);
          r.urgency = urgency;
        }
        dbus_message_iter_next(&hints);
      }
      dbus_uint32_t id = 0;
      {
        std::lock_guard<std::mutex> lock(mutex_);
        notified_.push_back(r);
        // The size after the push serves as the id, so the first notification gets 1. Recording
        // comes before the reply, so a caller that has its id can read notified() without waiting.
        id = static_cast<dbus_uint32_t>(notified_.size());
      }
      DBusMessage* reply = dbus_message_new_method_return(message);
      dbus_message_append_args(reply, DBUS_TYPE_UINT32, &id, DBUS_TYPE_INVALID);
      dbus_connection_send(connection_, reply, nullptr);
      dbus_message_unref(reply);
    } else if (dbus_message_is_method_call(message, interface, "CloseNotification")) {
      dbus_uint32_t id = 0;
      dbus_message_get_args(message, nullptr, DBUS_TYPE_UINT32, &id, DBUS_TYPE_INVALID);
      std::lock_guard<std::mutex> lock(mutex_);
      closed_.push_back(id);
    }
  }

  DBusConnection* connection_ = nullptr;
  std::thread thread_;
  std::atomic<bool> stop_{false};
  std::mutex mutex_;
  std::vector<Received> notified_;
  std::vector<uint32_t> closed_;
};

// True when something listens on the Unix socket at `path`.
bool Accepts(const fs::path& path) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string name = path.string();
  if (name.size() >= sizeof(address.sun_path)) return false;
  std::memcpy(address.sun_path, name.c_str(), name.size() + 1);
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  if (fd < 0) return false;
  const bool taken = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0;
  ::close(fd);
  return taken;
}

class NotifyDbusTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::path daemon = FindProgram("dbus-daemon");
    if (daemon.empty()) GTEST_SKIP() << "no dbus-daemon installed";
    ASSERT_FALSE(dir_.path().empty());
    fs::path socket = dir_.path() / "bus";
    fs::path config = dir_.path() / "bus.conf";
    // A bus of its own: no service activation, so nothing outside the test answers on it.
    std::ofstream(config)
        << "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
           " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
           "<busconfig><type>session</type><listen>unix:path="
        << socket.string()
        << "</listen><auth>EXTERNAL</auth><policy context=\"default\">"
           "<allow send_destination=\"*\" eavesdrop=\"true\"/><allow eavesdrop=\"true\"/>"
           "<allow own=\"*\"/></policy></busconfig>\n";
    std::string configArg = "--config-file=" + config.string();
    std::vector<std::string> words = {daemon.string(), configArg, "--nofork", "--nopidfile"};
    std::vector<char*> argv;
    for (auto& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    // Its own chatter goes to a file beside the socket, shown only when it does not start.
    fs::path daemonLog = dir_.path() / "daemon.log";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, daemonLog.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    int spawned = posix_spawn(&daemon_, daemon.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ASSERT_EQ(spawned, 0);
    // Waits for the daemon to listen (a start-up wait, not a measured time). The socket's file is there
    // from its bind, before the daemon listens: only a connection that is taken tells it is ready.
    bool listening = false;
    for (int i = 0; i < 500 && !(listening = Accepts(socket)); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (!listening) {
      std::ifstream in(daemonLog);
      std::stringstream said;
      said << in.rdbuf();
      FAIL() << "dbus-daemon did not start: " << said.str();
    }
    address_ = "unix:path=" + socket.string();
    Log::SetCaptureSink([this](const LogLine& line) { logs_.push_back(line); });
  }
  void TearDown() override {
    Log::SetCaptureSink({});
    if (daemon_ > 0) {
      ::kill(daemon_, SIGTERM);
      int status = 0;
      ::waitpid(daemon_, &status, 0);
    }
  }
  template <class Pred>
  static bool WaitFor(Pred pred) {
    for (int i = 0; i < 500; ++i) {
      if (pred()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return pred();
  }

  testing_support::ScratchDir dir_{"mahjong-notify-dbus"};
  pid_t daemon_ = -1;
  std::string address_;
  std::vector<LogLine> logs_;
};

TEST_F(NotifyDbusTest, ADueNotificationReachesTheNotificationServerAndDismissAllClosesIt) {
  StandInServer server;
  std::string error;
  ASSERT_TRUE(server.Start(address_, true, error)) << error;

  LocalClock clock;
  // With simulated time, the notification falls due through Advance(10), without a real wait.
  clock.SetStart(LocalDateTime{}, LocalClock::Mode::Simulated);
  LocalNotifications service(dir_.path() / "data", clock, std::make_unique<DbusNotificationBus>(address_));
  NotificationChannel channel;
  channel.id = "quolden";
  service.Initialize({channel});
  // The spaces around the text and the four-byte UTF-8 character must reach the server unchanged.
  service.Schedule(10, "Mahjong Solitaire", " \xF0\x9F\x8E\x81 back ", 10001);
  clock.Advance(10);
  service.Update();

  auto notified = server.notified();
  ASSERT_EQ(notified.size(), 1u);
  EXPECT_EQ(notified[0].appName, "Mahjong Solitaire");
  EXPECT_EQ(notified[0].title, "Mahjong Solitaire");
  EXPECT_EQ(notified[0].body, " \xF0\x9F\x8E\x81 back ");
  EXPECT_EQ(notified[0].replaces, 0u);
  EXPECT_EQ(notified[0].urgency, 1);
  // Maps the caller's id 10001 to the id the server gave, 1, which is the one DismissAll has to
  // send.
  EXPECT_EQ(service.Displayed(), (std::map<int, uint32_t>{{10001, 1}}));

  service.DismissAll();
  EXPECT_TRUE(WaitFor([&] { return !server.closed().empty(); }));
  EXPECT_EQ(server.closed(), std::vector<uint32_t>{1});
  EXPECT_TRUE(logs_.empty());
}

TEST_F(NotifyDbusTest, ABusWithoutANotificationServerOrNoBusAtAllIsAnErrorNotACrash) {
  StandInServer bystander;  // on the bus, but not the notification server
  std::string error;
  ASSERT_TRUE(bystander.Start(address_, false, error)) << error;
  DbusNotificationBus noServer(address_);
  // The connection works but nobody owns the notification name, so the call itself fails. Below,
  // no socket exists at that path, so connecting fails instead, and the two messages keep these
  // cases apart.
  EXPECT_FALSE(noServer.Show({"app", "t", "b", false, 0}, error));
  EXPECT_NE(error.find("Notify failed"), std::string::npos) << error;

  DbusNotificationBus noBus("unix:path=" + (dir_.path() / "nothing-here").string());
  error.clear();
  EXPECT_FALSE(noBus.Show({"app", "t", "b", false, 0}, error));
  EXPECT_NE(error.find("cannot connect"), std::string::npos) << error;
  EXPECT_FALSE(noBus.Close(1, error));
}

}  // namespace
}  // namespace engine
