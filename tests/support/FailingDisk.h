// A disk that fills up on demand, for tests of what the store does when writes fail: while alive, every
// SQLite file opened afterwards goes through a pass-through file layer of its own, whose writes fail as
// on a full disk (SQLITE_FULL, errno ENOSPC) while SetFull(true). Needs no mount, so it runs anywhere.
// One at a time; test code only.
#pragma once

namespace testing_support {

class FailingDisk {
 public:
  FailingDisk();   // the layer becomes SQLite's default for files opened from now on
  ~FailingDisk();  // files opened meanwhile keep working, as plain files again
  FailingDisk(const FailingDisk&) = delete;
  FailingDisk& operator=(const FailingDisk&) = delete;

  void SetFull(bool full);
  // Writes refused since this disk was made.
  int RefusedWrites() const;
};

}  // namespace testing_support
