#pragma once
// A data set left marked "in use" (its information file's status 2) by a program that died:
// every later run refuses it until the mark is cleared. The mark records the operator but not
// the machine, so it counts as stale only where nothing else can be using the data set:
//   - no program of this family runs on this machine (the caller holds the instance mutex,
//     taken after testing the accounting product's and its tools' mutexes);
//   - the data folder is not on a network drive (another machine could use it there);
//   - no other process has the user database open: it is opened here, and kept open until
//     the mark is cleared, so nothing can begin to use the data set in between.
// Other statuses (a data lock, a backup or restore of the accounting product, a damaged data
// set) are never cleared here.

#include <string>

#include "db/data_list/data_infomation.h"
#include "db/fb/attachment.h"

namespace suirei::db {
class TDM;
}

namespace suirei::app {

enum class TMarkVerdict {
  Stale,          // may be cleared
  NotInUse,       // nothing to clear
  NoData,         // the folder holds no data set
  OtherStatus,    // a status this program does not clear
  NetworkFolder,  // another machine may be using it
  DatabaseInUse,  // another process has the database open (or it cannot be opened)
};

class TStaleInUseMark {
 public:
  // Standalone operation: the information file is the mark.
  TStaleInUseMark(db::TDM& dm, std::string folder);

  TMarkVerdict Examine();
  const db::TDataInfomationRec& Mark() const { return mark_; }
  const std::string& Folder() const { return folder_; }
  // Why the database could not be opened, for DatabaseInUse.
  const std::string& Detail() const { return detail_; }
  // After Examine answered Stale: the status becomes free, without an operator.
  void Clear();

 private:
  db::TDM& dm_;
  std::string folder_;
  db::TDataInfomationRec mark_;
  std::string detail_;
  db::fb::Attachment probe_;
};

}  // namespace suirei::app
