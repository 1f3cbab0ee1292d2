// The key/value preference store: text and integer values under text keys, kept in the SQLite file
// `PlayerPrefs.sqlite3`. One instance per run, owned by the runtime (the tool opens its own). Main thread.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/store/StoreLock.h"

struct sqlite3;

namespace engine {

enum class PrefKind { Text, Int };

const char* PrefKindName(PrefKind kind);  // "text" or "int", as in the table's kind column

struct PrefValue {
  PrefKind kind = PrefKind::Text;
  std::string text;  // the value as stored; decimal text for Int
  int number = 0;    // the value when kind is Int

  bool operator==(const PrefValue&) const = default;
};

// Set* and Delete* change the in-memory map at once (every Get* sees them) and are written to the file by
// the next Save(), in one transaction, or by the destructor when Save() was not called again. A process
// that dies without either loses those writes, never a value that was saved.
class Prefs {
 public:
  static constexpr const char* kFileName = "PlayerPrefs.sqlite3";

  // Opens (or makes) the store in `dir`, creating the directory when missing. A file that is not a store
  // at all is moved aside (kept) and a fresh one made, with an error line. When the store cannot be used
  // (no directory, a read-only or full disk, an I/O error, a file held by another program) nothing is
  // moved or changed: the store returned lives in memory, refuses to save and names the failure in
  // OpenError(), which a program turns into its exit message. The folder is locked first (StoreLock.h):
  // while another program holds it, nothing of it is read and OpenError() names the folder.
  static std::unique_ptr<Prefs> Open(const std::filesystem::path& dir);
  // A store with no file, for tests and as the last fallback.
  static std::unique_ptr<Prefs> OpenInMemory();

  ~Prefs();
  Prefs(const Prefs&) = delete;
  Prefs& operator=(const Prefs&) = delete;

  void SetString(const std::string& key, const std::string& value);
  // The text under key; an integer value gives its decimal text; `fallback` when absent.
  std::string GetString(const std::string& key, const std::string& fallback = "") const;
  void SetInt(const std::string& key, int value);
  // The integer under key; `fallback` when absent or when the key holds text.
  int GetInt(const std::string& key, int fallback = 0) const;
  bool HasKey(const std::string& key) const;
  std::optional<PrefValue> Find(const std::string& key) const;
  void DeleteKey(const std::string& key);
  void DeleteAll();

  // Commits every write since the last Save() in one durable transaction. False when the file refused
  // it; the writes then stay pending for the next Save(), and SaveFailure() says why until a save works.
  // The first failure (and a new reason) is logged as an error, the repeats of a retry are not.
  // Inside a batch (see PrefsBatch.h) it commits nothing and returns true: the batch's end commits.
  // After each commit the log is folded back into the file, so the -wal file stays as small as one
  // commit instead of growing for thousands of them.
  bool Save();
  bool HasUnsavedChanges() const { return clearAll_ || !pending_.empty(); }
  // The writes waiting for a save (a delete of everything counts as one).
  size_t PendingCount() const { return pending_.size() + (clearAll_ ? 1 : 0); }
  // Why the last Save() failed, with the file's path; empty when it worked (or none failed yet).
  const std::string& SaveFailure() const { return saveFailure_; }
  // The last Save() failed for lack of room on the disk (or the user's quota).
  bool SaveFailedForSpace() const { return saveFailedForSpace_; }

  // Batches: Save() is held back from the first BeginBatch() to the matching last EndBatch(), which
  // commits every write made meanwhile in one transaction (its result is Save()'s). Use PrefsBatch.
  void BeginBatch() { ++batchDepth_; }
  bool EndBatch();
  bool InBatch() const { return batchDepth_ > 0; }

  std::vector<std::string> Keys() const;  // sorted
  // The store's file; empty for an in-memory store.
  const std::filesystem::path& FilePath() const { return filePath_; }
  bool IsInMemory() const { return db_ == nullptr; }
  // Why Open could not use the store's file, with its path; empty when it could (and for OpenInMemory).
  const std::string& OpenError() const { return openError_; }
  // The data folder's lock, held while this store is open (null for a store with no file). A program
  // keeps it to hold the folder for its whole run, past the store's own life.
  const std::shared_ptr<StoreLock>& Lock() const { return lock_; }

 private:
  Prefs() = default;

  sqlite3* db_ = nullptr;
  std::filesystem::path filePath_;
  std::map<std::string, PrefValue> values_;
  // Writes not yet committed: a value to write, or nullopt to delete. `clearAll_` empties the table first.
  std::map<std::string, std::optional<PrefValue>> pending_;
  bool clearAll_ = false;
  std::string openError_;
  std::shared_ptr<StoreLock> lock_;
  std::string saveFailure_;
  std::string lastFailureReason_;  // SQLite's reason of the last failure, to log each reason once
  bool saveFailedForSpace_ = false;
  int failedSaves_ = 0;  // in a row, since the last save that worked
  int batchDepth_ = 0;   // open batches; Save() waits for the last one to end

  friend class PrefsOpener;
};

}  // namespace engine
