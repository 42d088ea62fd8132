/*
 * Finds the first character of the folder name outside JIS X 0208 and builds the user message
 * naming it and the folder; an empty answer means the name fits.
 */
#include "app/startup/database_folder_name.h"

#include "text/cp932.h"

namespace suirei::app {

std::string RefuseDatabaseFolderName(const std::string& folder) {
  const auto character = text::FirstOutsideJis0208(folder);
  if (!character) return {};
  return "フォルダ名に、会計データベースで扱えない文字「" + *character + "」があります: " +
         folder +
         "\r丸数字、㈱、髙、～ など JIS X 0208 にない文字を含まない名前のフォルダを使用して下さい。";
}

}  // namespace suirei::app
