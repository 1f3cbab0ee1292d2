/*
 * Turns the pending and displayed notifications into JSON text and back, and moves that text to
 * and from disk through Files. Writing goes from content to text to an atomic file write. Reading
 * goes from file to text to Parse, where two small helpers check each member's type and range
 * before anything is taken over. Parsing is all or nothing: one bad entry refuses the whole text,
 * with a reason that names the list and position.
 */
#include "engine/notify/NotificationFile.h"

#include <limits>
#include <nlohmann/json.hpp>

#include "engine/platform/Files.h"

namespace engine {
namespace {

using nlohmann::ordered_json;

// Takes whole numbers only: 5 passes, 5.0 and "5" do not. `out` is written only on success.
bool ReadInt64(const ordered_json& object, const char* member, int64_t low, int64_t high, int64_t& out,
               std::string& error) {
  auto it = object.find(member);
  if (it == object.end() || !it->is_number_integer()) {
    error = std::string("\"") + member + "\" is missing or not a whole number";
    return false;
  }
  // Unsigned values above int64 are out of every range used here.
  if (it->is_number_unsigned() && it->get<uint64_t>() > static_cast<uint64_t>(high)) {
    error = std::string("\"") + member + "\" is out of range";
    return false;
  }
  // Can't wrap, thanks to the check above: 18446744073709551615 would otherwise turn into -1 here
  // and pass the full int64 range used for "due_utc".
  int64_t value = it->get<int64_t>();
  if (value < low || value > high) {
    error = std::string("\"") + member + "\" is out of range";
    return false;
  }
  out = value;
  return true;
}

bool ReadText(const ordered_json& object, const char* member, std::string& out, std::string& error) {
  auto it = object.find(member);
  if (it == object.end() || !it->is_string()) {
    error = std::string("\"") + member + "\" is missing or not text";
    return false;
  }
  out = it->get<std::string>();
  return true;
}

// The bounds for ids, so that the later casts to int lose nothing.
constexpr int64_t kIntLow = std::numeric_limits<int>::min();
constexpr int64_t kIntHigh = std::numeric_limits<int>::max();

}  // namespace

std::string NotificationFile::Format(const NotificationFileContent& content) {
  ordered_json pending = ordered_json::array();
  for (const auto& n : content.pending) {
    pending.push_back({{"id", n.id},
                       {"title", n.title},
                       {"body", n.body},
                       {"channel", n.channel},
                       {"due_utc", n.dueUtcSeconds}});
  }
  ordered_json displayed = ordered_json::array();
  // Entries come out in ascending id order, since `displayed` is a map; `pending` keeps its own
  // order.
  for (const auto& [id, busId] : content.displayed) displayed.push_back({{"id", id}, {"bus_id", busId}});
  ordered_json file = {{"version", kVersion}, {"pending", pending}, {"displayed", displayed}};
  // Compact output. With `replace`, invalid UTF-8 in a title or body becomes U+FFFD; the default
  // handler would throw.
  return file.dump(-1, ' ', false, ordered_json::error_handler_t::replace);
}

bool NotificationFile::Parse(const std::string& text, NotificationFileContent& out, std::string& error) {
  // The last argument turns exceptions off, so malformed text gives a discarded value instead.
  ordered_json file = ordered_json::parse(text, nullptr, false);
  if (file.is_discarded() || !file.is_object()) {
    error = "not a JSON object";
    return false;
  }
  int64_t version = 0;
  // Low and high bound are the same, so any version but kVersion is refused as out of range.
  if (!ReadInt64(file, "version", kVersion, kVersion, version, error)) return false;
  auto pending = file.find("pending");
  auto displayed = file.find("displayed");
  if (pending == file.end() || !pending->is_array()) {
    error = "\"pending\" is missing or not a list";
    return false;
  }
  if (displayed == file.end() || !displayed->is_array()) {
    error = "\"displayed\" is missing or not a list";
    return false;
  }
  // Filled on the side and moved to `out` at the very end, because a late entry can still fail.
  NotificationFileContent read;
  for (size_t i = 0; i < pending->size(); ++i) {
    const ordered_json& entry = (*pending)[i];
    ScheduledNotification n;
    int64_t id = 0;
    std::string why;
    // The chain stops at the first failing member, so `why` holds that member's message, as in:
    // pending[2]: "title" is missing or not text.
    bool ok = entry.is_object() && ReadInt64(entry, "id", kIntLow, kIntHigh, id, why) &&
              ReadText(entry, "title", n.title, why) && ReadText(entry, "body", n.body, why) &&
              ReadText(entry, "channel", n.channel, why) &&
              ReadInt64(entry, "due_utc", std::numeric_limits<int64_t>::min(),
                        std::numeric_limits<int64_t>::max(), n.dueUtcSeconds, why);
    if (!ok) {
      error = "pending[" + std::to_string(i) + "]: " + (entry.is_object() ? why : "not an object");
      return false;
    }
    n.id = static_cast<int>(id);
    // One pending notification per id, as Schedule keeps it.
    std::erase_if(read.pending, [&](const ScheduledNotification& other) { return other.id == n.id; });
    // A repeated id moves to its later place with the later content: ids 1, 2, 1 leave 2, 1.
    read.pending.push_back(std::move(n));
  }
  for (size_t i = 0; i < displayed->size(); ++i) {
    const ordered_json& entry = (*displayed)[i];
    int64_t id = 0, busId = 0;
    std::string why;
    bool ok = entry.is_object() && ReadInt64(entry, "id", kIntLow, kIntHigh, id, why) &&
              ReadInt64(entry, "bus_id", 0, std::numeric_limits<uint32_t>::max(), busId, why);
    if (!ok) {
      error = "displayed[" + std::to_string(i) + "]: " + (entry.is_object() ? why : "not an object");
      return false;
    }
    // For a repeated id the last entry wins. Both casts are lossless after the range checks above.
    read.displayed[static_cast<int>(id)] = static_cast<uint32_t>(busId);
  }
  out = std::move(read);
  return true;
}

NotificationFile::ReadResult NotificationFile::Read(const std::filesystem::path& path,
                                                    NotificationFileContent& out, std::string& error) {
  // Cleared first, because neither the early returns nor a failing Parse touches `out`.
  out = {};
  if (!Files::Exists(path)) return ReadResult::Missing;
  std::string text;
  if (!Files::ReadAll(path, text)) {
    error = "cannot be read";
    return ReadResult::Unreadable;
  }
  return Parse(text, out, error) ? ReadResult::Read : ReadResult::Unreadable;
}

bool NotificationFile::Write(const std::filesystem::path& path, const NotificationFileContent& content) {
  // Must come first: the write puts its temporary file in this directory and does not create it.
  if (!Files::CreateDirectories(path.parent_path())) return false;
  return Files::WriteAllBytes(path, Format(content));
}

}  // namespace engine
