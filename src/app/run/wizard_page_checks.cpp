/*
 * Implements the wizard's page checks as functions that answer false after telling the user why. A
 * typed file name and a parent's named file pass through the same order of checks: a name must be
 * given, it must not lie directly in the root folder, and RefuseOutputFile must accept it. Only
 * the file page also tests whether the folder can be written. ReplacingFileConfirmed is meant to
 * follow those checks and asks before another company's statement is replaced.
 */
#include "app/run/wizard_page_checks.h"

#include "app/run/output_file_rule.h"
#include "export/statement_company.h"
#include "platform/folders.h"
#include "text/sjis.h"

namespace suirei::app {
namespace {

namespace fs = std::filesystem;

// The root folder stands for the system drive and is also shown in the warnings.
constexpr const char* kSystemDrive = "/";

void Warn(UserPort& user, const std::string& text) {
  user.ShowMessage(MessageKind::Warning, text, MessageButtons::Ok);
}

}  // namespace

bool DataPageComplete(UserPort& user, const std::string& selectedFolder, bool rowsShown) {
  // A folder that trims to nothing and rows not yet shown give the same warning.
  if (!text::TrimZenkaku(selectedFolder).empty() && rowsShown) return true;
  Warn(user, "会計データの選択が行われていません。\r「データ選択を開く」ボタンを押して選択して下さい。");
  return false;
}

fs::path IntermediateFilePath(const std::string& path, const fs::path& initialFileDir) {
  const fs::path file(path);
  // A name with any folder part is used as typed. Only a bare name such as "a.txt" becomes
  // initialFileDir/a.txt.
  return file.has_parent_path() ? file : initialFileDir / file;
}

bool FilePageComplete(UserPort& user, const std::string& path, const fs::path& initialFileDir,
                      const std::vector<fs::path>& protectedFolders, bool withBreakdown) {
  const fs::path file(path);
  // A path ending in a separator, such as "out/", has an empty filename and counts as no name.
  if (path.empty() || file.filename().empty()) {
    Warn(user, "中間ﾌｧｲﾙが指定されていません。\r指定してから[次へ]をｸﾘｯｸしてください。\r");
    return false;
  }
  const fs::path target = IntermediateFilePath(path, initialFileDir);
  // For "/a.txt" the parent is "/" and the file is refused. A name in any subfolder goes on to the
  // output rule.
  if (target.parent_path() == kSystemDrive) {
    Warn(user, std::string("ｼｽﾃﾑﾄﾞﾗｲﾌﾞ(") + kSystemDrive +
                   ")直下にﾌｧｲﾙは指定できません。\r"
                   "別のﾄﾞﾗｲﾌﾞまたはﾌｫﾙﾀﾞを指定してから[次へ]をｸﾘｯｸしてください。\r");
    return false;
  }
  const std::string refusal = RefuseOutputFile(target, protectedFolders, withBreakdown);
  if (!refusal.empty()) {
    user.ShowMessage(MessageKind::Warning, refusal, MessageButtons::Ok);
    return false;
  }
  // Found here rather than after Finish, when the window would close with every choice lost.
  const fs::path folder = fs::absolute(target).parent_path();
  if (const auto reason = platform::UnwritableFolderReason(folder)) {
    Warn(user, "中間ﾌｧｲﾙのﾌｫﾙﾀﾞに書き込めません。\r" + folder.string() + "\r" + *reason +
                   "\r別のﾌｫﾙﾀﾞを指定してから[次へ]をｸﾘｯｸしてください。\r");
    return false;
  }
  return true;
}

bool ReplacingFileConfirmed(UserPort& user, const fs::path& target, const std::string& company) {
  const std::optional<std::string> other = exporting::OtherCompanyOf(target, company);
  // When no other company is found, there is nothing to confirm.
  if (!other) return true;
  const std::string question = "指定した中間ﾌｧｲﾙには、別の会社の概況書が保存されています。\r" +
                               target.string() + "\r会社名: " + *other +
                               "\r\r上書きしてもよろしいですか？";
  // Any answer but Yes refuses the replacement.
  return user.ShowMessage(MessageKind::Confirmation, question, MessageButtons::YesNo) ==
         MessageAnswer::Yes;
}

bool ParentFileAccepted(UserPort& user, const std::string& path,
                        const std::vector<fs::path>& protectedFolders) {
  constexpr const char* kFromParent = "呼び出し元のプログラムが指定した中間ファイルには書き込めません。\r";
  std::string refusal;
  // Unlike the file page, a relative path here counts from the working directory, and the folder's
  // writability is not tested.
  if (path.empty() || fs::path(path).filename().empty())
    refusal = "中間ファイルが指定されていません。";
  else if (fs::absolute(path).parent_path() == kSystemDrive)
    refusal = std::string("ｼｽﾃﾑﾄﾞﾗｲﾌﾞ(") + kSystemDrive + ")直下にﾌｧｲﾙは指定できません: " + path;
  else
    refusal = RefuseOutputFile(path, protectedFolders);
  if (refusal.empty()) return true;
  // Every refusal is prefixed with the parent-program line and shown as an error.
  user.ShowMessage(MessageKind::Error, kFromParent + refusal, MessageButtons::Ok);
  return false;
}

}  // namespace suirei::app
