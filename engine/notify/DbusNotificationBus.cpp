/*
 * Shows and closes desktop notifications by sending method calls over the session bus with
 * libdbus. Show and Close both go through Connect first, which keeps a live connection_ or drops a
 * dead one, then opens, registers and stores a new one. Show waits for a reply because it needs
 * the id the server assigned, while Close only writes its message out. Failures come back as a
 * false or empty result, with the reason in the caller's error string.
 */
#include "engine/notify/DbusNotificationBus.h"

#include <dbus/dbus.h>

#include <cstdlib>
#include <filesystem>

namespace engine {
namespace {

constexpr const char* kService = "org.freedesktop.Notifications";
constexpr const char* kPath = "/org/freedesktop/Notifications";
constexpr const char* kInterface = "org.freedesktop.Notifications";

// Owns a DBusError for one call and gives its text.
struct Error {
  DBusError value;
  // libdbus wants an error initialised and not yet set when it is passed in; once set it can own
  // allocated text, which the destructor frees.
  Error() { dbus_error_init(&value); }
  ~Error() { dbus_error_free(&value); }
  bool IsSet() const { return dbus_error_is_set(&value); }
  std::string Text() const {
    return std::string(value.name ? value.name : "") +
           (value.message ? std::string(": ") + value.message : "");
  }
};

// Holds the one reference that a new message or a reply comes with and gives it back on every
// return path. Null is allowed, since creating or sending can fail.
struct MessageRef {
  DBusMessage* message;
  ~MessageRef() {
    if (message) dbus_message_unref(message);
  }
};

bool AppendString(DBusMessageIter& iter, const std::string& text) {
  // For a string libdbus takes the address of the char pointer, not the pointer itself, and copies
  // the text up to its first NUL. The text must be valid UTF-8.
  const char* value = text.c_str();
  return dbus_message_iter_append_basic(&iter, DBUS_TYPE_STRING, &value);
}

// The Notify arguments: app name, replaces id, icon, summary, body, actions, hints, expire timeout.
bool AppendNotify(DBusMessage* message, const ShownNotification& n) {
  DBusMessageIter args;
  dbus_message_iter_init_append(message, &args);
  dbus_uint32_t replaces = n.replaces;
  dbus_int32_t expire = -1;  // the server's default
  if (!AppendString(args, n.appName) || !dbus_message_iter_append_basic(&args, DBUS_TYPE_UINT32, &replaces) ||
      !AppendString(args, "") || !AppendString(args, n.title) || !AppendString(args, n.body)) {
    return false;
  }
  // Arguments are positional, so the array goes in even without entries; the whole signature has
  // to come out as susssasa{sv}i.
  DBusMessageIter actions;
  if (!dbus_message_iter_open_container(&args, DBUS_TYPE_ARRAY, "s", &actions) ||
      !dbus_message_iter_close_container(&args, &actions)) {
    return false;
  }
  DBusMessageIter hints, entry, variant;
  unsigned char urgency = n.highPriority ? 2 : 1;  // critical is never asked for: 1 normal, 2 high
  const char* urgencyKey = "urgency";
  // The containers nest as array, entry, variant and close in reverse, because a parent must not
  // be appended to while its child is open.
  if (!dbus_message_iter_open_container(&args, DBUS_TYPE_ARRAY, "{sv}", &hints) ||
      !dbus_message_iter_open_container(&hints, DBUS_TYPE_DICT_ENTRY, nullptr, &entry) ||
      !dbus_message_iter_append_basic(&entry, DBUS_TYPE_STRING, &urgencyKey) ||
      !dbus_message_iter_open_container(&entry, DBUS_TYPE_VARIANT, "y", &variant) ||
      !dbus_message_iter_append_basic(&variant, DBUS_TYPE_BYTE, &urgency) ||
      !dbus_message_iter_close_container(&entry, &variant) ||
      !dbus_message_iter_close_container(&hints, &entry) ||
      !dbus_message_iter_close_container(&args, &hints)) {
    return false;
  }
  return dbus_message_iter_append_basic(&args, DBUS_TYPE_INT32, &expire);
}

}  // namespace

DbusNotificationBus::DbusNotificationBus(std::string address) : address_(std::move(address)) {}

DbusNotificationBus::~DbusNotificationBus() {
  Disconnect();
}

std::string DbusNotificationBus::SessionBusAddress(std::string& error) {
  const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  // A variable that is set but empty counts as unset.
  if (address && *address) return address;
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime && *runtime) {
    std::filesystem::path socket = std::filesystem::path(runtime) / "bus";
    std::error_code ec;
    if (std::filesystem::is_socket(socket, ec)) return "unix:path=" + socket.string();
  }
  error = "no session bus (DBUS_SESSION_BUS_ADDRESS is not set and there is no $XDG_RUNTIME_DIR/bus)";
  return {};
}

bool DbusNotificationBus::Connect(std::string& error) {
  if (connection_ && dbus_connection_get_is_connected(connection_)) return true;
  // A lost connection still holds its reference, which is released before a new one is opened.
  Disconnect();
  std::string address = address_.empty() ? SessionBusAddress(error) : address_;
  if (address.empty()) return false;
  Error err;
  // A private connection belongs to this object alone, so it may be closed here; libdbus forbids
  // closing a shared one.
  DBusConnection* connection = dbus_connection_open_private(address.c_str(), &err.value);
  if (!connection) {
    error = "cannot connect to " + address + ": " + err.Text();
    return false;
  }
  // The game goes on when the bus goes away.
  dbus_connection_set_exit_on_disconnect(connection, FALSE);
  // The bus expects this registration before any other message.
  if (!dbus_bus_register(connection, &err.value)) {
    error = "cannot register on " + address + ": " + err.Text();
    // connection_ is not set yet, so Disconnect would not release this one.
    dbus_connection_close(connection);
    dbus_connection_unref(connection);
    return false;
  }
  connection_ = connection;
  return true;
}

void DbusNotificationBus::Disconnect() {
  if (!connection_) return;
  dbus_connection_close(connection_);
  dbus_connection_unref(connection_);
  connection_ = nullptr;
}

std::optional<uint32_t> DbusNotificationBus::Show(const ShownNotification& notification, std::string& error) {
  if (!Connect(error)) return std::nullopt;
  MessageRef call{dbus_message_new_method_call(kService, kPath, kInterface, "Notify")};
  if (!call.message || !AppendNotify(call.message, notification)) {
    error = "out of memory building the Notify call";
    return std::nullopt;
  }
  Error err;
  MessageRef reply{
      dbus_connection_send_with_reply_and_block(connection_, call.message, kReplyTimeoutMs, &err.value)};
  if (!reply.message) {
    error = "Notify failed: " + err.Text();
    // A timeout or an error reply can come on a healthy connection, which is kept for the next
    // call.
    if (!dbus_connection_get_is_connected(connection_)) Disconnect();
    return std::nullopt;
  }
  dbus_uint32_t id = 0;
  // err is still unset here, because a reply was returned, so it can be passed again.
  if (!dbus_message_get_args(reply.message, &err.value, DBUS_TYPE_UINT32, &id, DBUS_TYPE_INVALID)) {
    error = "Notify answered without an id: " + err.Text();
    return std::nullopt;
  }
  return id;
}

bool DbusNotificationBus::Close(uint32_t busId, std::string& error) {
  if (!Connect(error)) return false;
  MessageRef call{dbus_message_new_method_call(kService, kPath, kInterface, "CloseNotification")};
  dbus_uint32_t id = busId;
  if (!call.message || !dbus_message_append_args(call.message, DBUS_TYPE_UINT32, &id, DBUS_TYPE_INVALID)) {
    error = "out of memory building the CloseNotification call";
    return false;
  }
  // No answer is awaited: a notification the server already took away is no failure.
  dbus_message_set_no_reply(call.message, TRUE);
  if (!dbus_connection_send(connection_, call.message, nullptr)) {
    error = "CloseNotification could not be sent";
    return false;
  }
  // Sending only queues the message; with no main loop run here, the flush is what writes it out.
  dbus_connection_flush(connection_);
  return true;
}

}  // namespace engine
