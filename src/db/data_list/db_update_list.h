#pragma once
// The accounting product's table of database update steps, one step per data version, and the
// pending-step test built on it. This program never runs a step: the data selection greys an
// update-locked data set whose version still has steps pending, and that is all it asks.

#include <string>
#include <string_view>
#include <vector>

namespace suirei::db {

// The routine that performs a step belongs to the accounting product; here it is always empty.
using TDbUpdateProc = void (*)();

struct TDbUpdateListRec {
  int MAJOR = 0;  // the version the step produces
  int MINOR1 = 0;
  int MINOR2 = 0;
  TDbUpdateProc Proc = nullptr;
  int Backup = 0;  // 1: the product backs the database up before the step
  std::string Title;
  std::string Description;
};

struct TDbVersion {
  int MAJOR = 0;
  int MINOR1 = 0;
  int MINOR2 = 0;
  friend auto operator<=>(const TDbVersion&, const TDbVersion&) = default;
};

inline constexpr int kDbUpdateUserDatabase = 1;

class TDbUpdateList {
 public:
  // Sets the current version from `versionText` and computes the pending range. Only the user
  // database (kind 1) has steps here; any other kind has none pending.
  void Prepare(int kind, std::string_view versionText);

  const std::vector<TDbUpdateListRec>& Steps() const;
  // Index into Steps() of the first pending step and of the last one; -1 when none is pending.
  int FirstPending() const { return first_; }
  int LastPending() const { return last_; }
  int PendingCount() const { return first_ < 0 ? 0 : last_ - first_ + 1; }
  bool IsUpdate() const { return update_; }

 private:
  int kind_ = 0;
  TDbVersion current_;
  int first_ = -1;
  int last_ = -1;
  bool update_ = false;
};

// The steps of the user database, oldest first.
const std::vector<TDbUpdateListRec>& UserDatabaseUpdateSteps();

// "a.b.c" with exactly three parts, each an integer or 0 when it is not one; any other text is
// 0.0.0.
TDbVersion ParseDbVersion(std::string_view versionText);

// The data selection's grey row: the update lock is set (1) and a step is still pending for
// the data set's version.
bool IsUpdateLockedAndPending(int updateLock, std::string_view versionText);

}  // namespace suirei::db
