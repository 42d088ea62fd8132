#include "db/errors/fatal_db_error.h"

#include "core/termination.h"
#include "db/module/data_module.h"

namespace suirei::db {

void EndUnusableRun(TDM& dm, const std::string& message) {
  dm.Sys().FatalDbError = true;
  std::string text = message;
  // A shared data set is stored back to its server only by a normal end of the run.
  if (dm.Sys().NetMode == 0) text += "\r※注意 共有サーバーのデータ利用時は自動保管されません。\r";
  dm.User().ShowMessage(MessageKind::Error, text, MessageButtons::Ok);
  RequestTermination();
}

}  // namespace suirei::db
