#include "engine/store/Prefs.h"

#include <sqlite3.h>

#include <cerrno>
#include <charconv>
#include <ctime>
#include <system_error>

#include "engine/log/Log.h"
#include "engine/platform/StoredFiles.h"

namespace engine {
namespace {

constexpr int kBusyTimeoutMs = 2000;
constexpr const char* kCreateTable =
    "CREATE TABLE prefs(key TEXT PRIMARY KEY, kind TEXT NOT NULL CHECK(kind IN ('text','int')), "
    "value TEXT NOT NULL)";

class Statement {
 public:
  Statement(sqlite3* db, const char* sql) { rc_ = sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr); }
  ~Statement() { sqlite3_finalize(stmt_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  bool ok() const { return rc_ == SQLITE_OK; }
  int prepareCode() const { return rc_; }
  sqlite3_stmt* get() const { return stmt_; }
  std::string Column(int i) const {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, i));
    return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(stmt_, i))) : std::string();
  }
  void Bind(int i, const std::string& text) {
    sqlite3_bind_text(stmt_, i, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
  }

 private:
  sqlite3_stmt* stmt_ = nullptr;
  int rc_ = SQLITE_OK;
};

std::optional<int> ParseInt(const std::string& text) {
  int value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return value;
}

PrefValue MakeText(std::string text) {
  return PrefValue{PrefKind::Text, std::move(text), 0};
}
PrefValue MakeInt(int number) {
  return PrefValue{PrefKind::Int, std::to_string(number), number};
}

// How an attempt to open the file ended. Only a file that is really not a store is Damaged and moved
// aside; any other failure (I/O, full or read-only disk, cannot open, busy) may hit a sound store, so it
// is Unusable and the file is left exactly as it is.
enum class Outcome { Ok, Damaged, Unusable };

struct Attempt {
  Outcome outcome = Outcome::Ok;
  std::string reason;
};

bool IsDamageCode(int rc) {
  int primary = rc & 0xff;
  return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

Attempt Failed(sqlite3* db, int rc, const std::string& what) {
  std::string message = what + ": " + (db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
  return Attempt{IsDamageCode(rc) ? Outcome::Damaged : Outcome::Unusable, message};
}

std::string Timestamp() {
  std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char buffer[32];
  std::strftime(buffer, sizeof buffer, "%Y%m%d-%H%M%S", &utc);
  return buffer;
}

std::filesystem::path WithSuffix(const std::filesystem::path& path, const std::string& suffix) {
  return std::filesystem::path(path.string() + suffix);
}

}  // namespace

// The open sequence: open, configure, check, load. Kept out of the header so sqlite3.h stays private.
class PrefsOpener {
 public:
  static Attempt TryOpen(Prefs& prefs, const std::filesystem::path& path) {
    // A directory (or any non-file) where the store belongs is no store: it is moved aside like one.
    std::error_code ec;
    const auto status = std::filesystem::status(path, ec);
    if (!ec && std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
      return Attempt{Outcome::Damaged, "not a regular file"};
    }
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
      Attempt attempt = Failed(db, rc, "cannot open");
      sqlite3_close_v2(db);
      return attempt;
    }
    // SQLite falls back to reading when the file or its folder cannot be written; such a store would
    // refuse every save later, so it is not used at all.
    if (sqlite3_db_readonly(db, "main") == 1) {
      sqlite3_close_v2(db);
      return Attempt{Outcome::Unusable, "the file or its folder is read-only"};
    }
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    // Until the file has passed the checks, closing must not fold its log into it or delete the log:
    // a damaged store is moved aside with its companions exactly as found.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    Attempt attempt = Prepare(db, prefs.values_);
    if (attempt.outcome != Outcome::Ok) {
      sqlite3_close_v2(db);
      prefs.values_.clear();
      return attempt;
    }
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    prefs.db_ = db;
    prefs.filePath_ = path;
    return attempt;
  }

  // Renames the file and its -wal/-shm companions to a free `.damaged-<time>` name; returns that name,
  // or empty (with `error`) when the main file could not be moved.
  static std::filesystem::path MoveAside(const std::filesystem::path& path, std::string& error) {
    std::string stamp = Timestamp();
    std::filesystem::path target = WithSuffix(path, ".damaged-" + stamp);
    for (int n = 1; std::filesystem::exists(target) || std::filesystem::exists(WithSuffix(target, "-wal"));
         ++n) {
      target = WithSuffix(path, ".damaged-" + stamp + "-" + std::to_string(n));
    }
    std::error_code ec;
    std::filesystem::rename(path, target, ec);
    if (ec) {
      error = ec.message();
      return {};
    }
    for (const char* companion : {"-wal", "-shm"}) {
      if (std::filesystem::exists(WithSuffix(path, companion), ec)) {
        std::filesystem::rename(WithSuffix(path, companion), WithSuffix(target, companion), ec);
      }
    }
    return target;
  }

 private:
  // Checks before it changes anything, so a file that turns out not to be a store is moved aside exactly
  // as it was found.
  static Attempt Prepare(sqlite3* db, std::map<std::string, PrefValue>& values) {
    {
      Statement check(db, "PRAGMA integrity_check");
      if (!check.ok()) return Failed(db, check.prepareCode(), "integrity check");
      int rc = sqlite3_step(check.get());
      if (rc != SQLITE_ROW) return Failed(db, rc, "integrity check");
      if (check.Column(0) != "ok") return Attempt{Outcome::Damaged, "integrity check: " + check.Column(0)};
    }
    std::vector<std::string> tables;
    {
      Statement list(db, "SELECT name FROM sqlite_master WHERE type='table' AND name NOT LIKE 'sqlite_%'");
      if (!list.ok()) return Failed(db, list.prepareCode(), "reading the schema");
      int rc;
      while ((rc = sqlite3_step(list.get())) == SQLITE_ROW) tables.push_back(list.Column(0));
      if (rc != SQLITE_DONE) return Failed(db, rc, "reading the schema");
    }
    if (!tables.empty()) {
      if (Attempt shape = CheckTable(db, tables); shape.outcome != Outcome::Ok) return shape;
    }
    // WAL with synchronous=FULL: every commit syncs the log, so a saved value survives power loss too
    // (NORMAL would keep the file sound but could drop the last commits).
    {
      Statement mode(db, "PRAGMA journal_mode=WAL");
      if (!mode.ok()) return Failed(db, mode.prepareCode(), "setting the journal mode");
      int rc = sqlite3_step(mode.get());
      if (rc != SQLITE_ROW) return Failed(db, rc, "setting the journal mode");
      if (mode.Column(0) != "wal") Log::Warning("Prefs: journal mode is " + mode.Column(0) + ", not wal");
    }
    if (int rc = sqlite3_exec(db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr); rc != SQLITE_OK) {
      return Failed(db, rc, "setting synchronous mode");
    }
    // The log is cut back to the size of one commit whenever it starts over after a checkpoint (Save()
    // checkpoints after every commit): it never takes the room of thousands of commits on the disk.
    if (int rc = sqlite3_exec(db, "PRAGMA journal_size_limit=0", nullptr, nullptr, nullptr);
        rc != SQLITE_OK) {
      return Failed(db, rc, "setting the log size limit");
    }
    if (tables.empty()) {
      if (int rc = sqlite3_exec(db, kCreateTable, nullptr, nullptr, nullptr); rc != SQLITE_OK) {
        return Failed(db, rc, "cannot create the table");
      }
      return {};
    }
    // A store that reads but cannot take a write (its -shm index cannot be opened for writing, say)
    // would refuse every save of the run: found out now, before anything is played.
    if (int rc = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr); rc != SQLITE_OK) {
      return Failed(db, rc, "taking a write");
    }
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    return LoadRows(db, values);
  }

  static Attempt CheckTable(sqlite3* db, const std::vector<std::string>& tables) {
    bool found = false;
    std::string names;
    for (const auto& name : tables) {
      found = found || name == "prefs";
      names += (names.empty() ? "" : ", ") + name;
    }
    if (!found) return Attempt{Outcome::Damaged, "no prefs table (tables: " + names + ")"};
    Statement info(db, "PRAGMA table_info(prefs)");
    if (!info.ok()) return Failed(db, info.prepareCode(), "reading the table");
    std::string columns;
    int keyPk = 0;
    int rc;
    while ((rc = sqlite3_step(info.get())) == SQLITE_ROW) {
      if (!columns.empty()) columns += ',';
      columns += info.Column(1);
      if (info.Column(1) == "key") keyPk = sqlite3_column_int(info.get(), 5);
    }
    if (rc != SQLITE_DONE) return Failed(db, rc, "reading the table");
    if (columns != "key,kind,value" || keyPk != 1) {
      return Attempt{Outcome::Damaged, "prefs table has columns (" + columns + "), not (key,kind,value)"};
    }
    return {};
  }

  static Attempt LoadRows(sqlite3* db, std::map<std::string, PrefValue>& values) {
    Statement rows(db, "SELECT key, kind, value FROM prefs");
    if (!rows.ok()) return Failed(db, rows.prepareCode(), "reading the values");
    int rc;
    while ((rc = sqlite3_step(rows.get())) == SQLITE_ROW) {
      std::string key = rows.Column(0);
      std::string kind = rows.Column(1);
      std::string value = rows.Column(2);
      if (kind == "int") {
        if (auto number = ParseInt(value)) {
          values[key] = MakeInt(*number);
          continue;
        }
        Log::Warning("Prefs: key '" + key + "' is marked int but holds '" + value + "'; read as text");
      } else if (kind != "text") {
        Log::Warning("Prefs: key '" + key + "' has unknown kind '" + kind + "'; read as text");
      }
      values[key] = MakeText(std::move(value));
    }
    if (rc != SQLITE_DONE) return Failed(db, rc, "reading the values");
    return {};
  }
};

const char* PrefKindName(PrefKind kind) {
  return kind == PrefKind::Int ? "int" : "text";
}

std::unique_ptr<Prefs> Prefs::OpenInMemory() {
  return std::unique_ptr<Prefs>(new Prefs());
}

std::unique_ptr<Prefs> Prefs::Open(const std::filesystem::path& dir) {
  auto prefs = std::unique_ptr<Prefs>(new Prefs());
  const std::filesystem::path path = dir / kFileName;
  // The store cannot be used: nothing is moved or changed, and the caller is told (the game stops).
  auto unusable = [&](const std::string& message) {
    prefs->openError_ = message;
    Log::Error("Prefs: " + message);
    return std::move(prefs);
  };
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec) return unusable("cannot make the data directory " + dir.string() + " (" + ec.message() + ")");
  // Taken before the file is read: a store that another program is writing is neither read nor repaired.
  std::string lockError;
  prefs->lock_ = StoreLock::Acquire(dir, lockError);
  if (!prefs->lock_) {
    if (lockError.find(" is in use by ") != std::string::npos) return unusable(lockError);
    return unusable("cannot open the store " + path.string() + " (" + lockError + "); it is left as it is");
  }
  Attempt first = PrefsOpener::TryOpen(*prefs, path);
  if (first.outcome == Outcome::Ok) return prefs;
  if (first.outcome == Outcome::Unusable) {
    return unusable("cannot open the store " + path.string() + " (" + first.reason +
                    "); it is left as it is");
  }
  std::string moveError;
  std::filesystem::path aside = PrefsOpener::MoveAside(path, moveError);
  if (aside.empty()) {
    return unusable(path.string() + " is not a valid store (" + first.reason +
                    ") and cannot be moved aside (" + moveError + ")");
  }
  Log::Error("Prefs: " + path.string() + " is not a valid store (" + first.reason + "); moved it to " +
             aside.string() + " and started a fresh store");
  Attempt fresh = PrefsOpener::TryOpen(*prefs, path);
  if (fresh.outcome != Outcome::Ok) {
    return unusable("cannot make a fresh store at " + path.string() + " (" + fresh.reason + ")");
  }
  return prefs;
}

Prefs::~Prefs() {
  batchDepth_ = 0;  // a batch still open here would otherwise take its writes down with the store
  if (HasUnsavedChanges()) Save();
  if (db_) sqlite3_close_v2(db_);
  db_ = nullptr;
  lock_.reset();  // after the file is closed, so no other program can start on it before
}

void Prefs::SetString(const std::string& key, const std::string& value) {
  values_[key] = MakeText(value);
  pending_[key] = values_[key];
}

void Prefs::SetInt(const std::string& key, int value) {
  values_[key] = MakeInt(value);
  pending_[key] = values_[key];
}

std::string Prefs::GetString(const std::string& key, const std::string& fallback) const {
  auto it = values_.find(key);
  return it == values_.end() ? fallback : it->second.text;
}

int Prefs::GetInt(const std::string& key, int fallback) const {
  auto it = values_.find(key);
  return (it == values_.end() || it->second.kind != PrefKind::Int) ? fallback : it->second.number;
}

bool Prefs::HasKey(const std::string& key) const {
  return values_.count(key) != 0;
}

std::optional<PrefValue> Prefs::Find(const std::string& key) const {
  auto it = values_.find(key);
  if (it == values_.end()) return std::nullopt;
  return it->second;
}

void Prefs::DeleteKey(const std::string& key) {
  values_.erase(key);
  pending_[key] = std::nullopt;
}

void Prefs::DeleteAll() {
  values_.clear();
  pending_.clear();
  clearAll_ = true;
}

std::vector<std::string> Prefs::Keys() const {
  std::vector<std::string> keys;
  keys.reserve(values_.size());
  for (const auto& [key, value] : values_) keys.push_back(key);
  return keys;
}

bool Prefs::Save() {
  if (InBatch()) return true;
  if (!HasUnsavedChanges()) return true;
  if (!db_ && !openError_.empty()) {
    // Claiming success here would lose the player's progress without a word at exit.
    Log::Error("Prefs: cannot save, " + openError_);
    saveFailure_ = openError_;
    return false;
  }
  if (!db_) {
    pending_.clear();
    clearAll_ = false;
    return true;
  }
  std::string failure;
  bool noSpace = false;
  auto fail = [&](const char* what) {
    failure = std::string(what) + ": " + sqlite3_errmsg(db_);
    const int err = sqlite3_system_errno(db_);
    noSpace = (sqlite3_errcode(db_) & 0xff) == SQLITE_FULL || err == ENOSPC || err == EDQUOT;
    return false;
  };
  auto write = [&]() {
    if (sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) return fail("begin");
    if (clearAll_ && sqlite3_exec(db_, "DELETE FROM prefs", nullptr, nullptr, nullptr) != SQLITE_OK) {
      return fail("delete all");
    }
    Statement upsert(db_,
                     "INSERT INTO prefs(key, kind, value) VALUES(?1, ?2, ?3) "
                     "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value");
    Statement remove(db_, "DELETE FROM prefs WHERE key = ?1");
    if (!upsert.ok() || !remove.ok()) return fail("prepare");
    for (const auto& [key, value] : pending_) {
      Statement& statement = value ? upsert : remove;
      sqlite3_reset(statement.get());
      statement.Bind(1, key);
      if (value) {
        statement.Bind(2, PrefKindName(value->kind));
        statement.Bind(3, value->text);
      }
      if (sqlite3_step(statement.get()) != SQLITE_DONE) return fail("write");
    }
    if (sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) return fail("commit");
    return true;
  };
  if (!write()) {
    if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    // A retry that fails for the same reason adds nothing to the log.
    const bool newReason = failure != lastFailureReason_;
    lastFailureReason_ = failure;
    saveFailure_ = "could not save " + std::to_string(PendingCount()) + " change(s) to " +
                   filePath_.string() + " (" + failure + ")";
    saveFailedForSpace_ = noSpace;
    ++failedSaves_;
    if (newReason) Log::Error("Prefs: " + saveFailure_ + "; they stay pending");
    return false;
  }
  if (failedSaves_ > 0) {
    Log::Info("Prefs: saved " + std::to_string(PendingCount()) + " pending change(s) to " +
              filePath_.string() + " after " + std::to_string(failedSaves_) + " failed attempt(s)");
  }
  pending_.clear();
  clearAll_ = false;
  saveFailure_.clear();
  lastFailureReason_.clear();
  saveFailedForSpace_ = false;
  failedSaves_ = 0;
  // Folds the log into the file now that the commit is durable; with journal_size_limit=0 the next
  // commit then starts the log afresh at the size of that commit. Readers in the way only delay it to
  // a later commit, and a failure here loses nothing (the log keeps the commit).
  sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
  // The browser keeps the file in memory until it is copied to its storage.
  SyncStoredFiles();
  return true;
}

}  // namespace engine
