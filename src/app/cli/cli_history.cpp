/*
 * Carries out the history command. When a list number is given, it logs on through WithDataList
 * and turns that number into a data folder. It finds the installation's log folder from the app
 * info beside the executable and reads the journal of written files. It keeps only the records of
 * the requested folder, compared in canonical form, reverses their order and prints them as a JSON
 * array or an aligned table.
 */
#include "app/cli/cli_history.h"

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <ostream>
#include <system_error>

#include "app/cli/cli_list.h"
#include "app/cli/stderr_user_port.h"
#include "app/history/file_history.h"
#include "app/startup/startup.h"
#include "app/startup/startup_environment.h"
#include "db/data_list/data_sentaku_rows.h"
#include "db/data_list/data_infomation.h"
#include "platform/folders.h"
#include "text/columns.h"
#include "text/system_reason.h"

namespace suirei::app {
namespace {

namespace fs = std::filesystem;

constexpr int kShown = 0;
constexpr int kFailed = 2;

// The same folder however it was written (relative, with "..", through a link).
std::string Canonical(const std::string& folder) {
  // A failure here is not reported; weakly_canonical then returns an empty path and the folder is
  // used as written.
  std::error_code ignored;
  const fs::path canonical = fs::weakly_canonical(fs::absolute(folder), ignored);
  // Two spellings of one folder only match when both canonicalise. If either fails, the strings
  // are compared exactly as given.
  return canonical.empty() ? folder : canonical.string();
}

std::vector<std::string> Lines(const std::vector<TWrittenFile>& records) {
  std::vector<std::vector<std::string>> rows{{"日時", "作成", "オペレータ", "コンピュータ",
                                              "会社名", "会計年度", "計算対象期間", "消費税",
                                              "ファイル", "SHA-256"}};
  for (const TWrittenFile& r : records)
    rows.push_back({r.time.substr(0, 19), r.how, r.operatorCode, r.workstation, r.company,
                    r.fiscalYear, r.period, r.taxBasis, r.path, r.sha256.substr(0, 12)});
  // One alignment flag per header column, all false.
  return text::AlignColumns(rows, std::vector<bool>(rows.front().size(), false));
}

}  // namespace

std::string HistoryLogFolder(std::ostream& err) {
  TStderrUserPort user(err);
  TAppInfoRec appInfo;
  if (!ReadAppInfoOrTell(platform::ExecutableDir(), appInfo, user)) return {};
  try {
    return (InstallationDataFolder(appInfo) / "log").string();
  } catch (const std::exception& error) {
    err << error.what() << std::endl;
    return {};
  }
}

int RunCliHistory(const TCliHistoryOptions& given, std::ostream& out, std::ostream& err) {
  TCliHistoryOptions options = given;
  // A rec of 0 is the default and means no list number was given.
  if (options.rec > 0) {
    // The list number names a data folder as the data selection shows it to this operator.
    const int found = WithDataList(
        {options.operatorCode, options.passwordFile, options.server}, err,
        [&](db::TDM&, const TLoadedDataList& list, UserPort& user) {
          for (const db::TDataSentakuRow& row : list.rows)
            if (!row.child && row.rec->REC == options.rec) {
              options.dataFolder = row.rec->LocalFolder;
              return kShown;
            }
          user.ShowMessage(MessageKind::Error, NotInDataListMessage(std::to_string(options.rec)),
                           MessageButtons::Ok);
          return kFailed;
        });
    // This covers a logon failure, an interrupt and a number missing from the list alike; the
    // message has already gone to err.
    if (found != kShown) return kFailed;
  }
  const std::string logFolder = HistoryLogFolder(err);
  if (logFolder.empty()) return kFailed;
  std::vector<TWrittenFile> records;
  try {
    records = ReadWrittenFiles(HistoryJournalPath(logFolder));
  } catch (const std::system_error& error) {
    err << "作成の履歴を読めません: " << text::SystemErrorText(error) << std::endl;
    return kFailed;
  }
  if (!options.dataFolder.empty()) {
    const std::string wanted = Canonical(options.dataFolder);
    // Each record's folder is canonicalised again on every comparison; a record whose folder
    // cannot be resolved only matches an identical string.
    std::erase_if(records, [&](const TWrittenFile& r) { return Canonical(r.dataFolder) != wanted; });
  }
  std::reverse(records.begin(), records.end());  // newest first
  if (options.json) {
    nlohmann::json list = nlohmann::json::array();
    // RecordJson yields text, which is parsed back so the whole list dumps as one array indented
    // by 2.
    for (const TWrittenFile& r : records) list.push_back(nlohmann::json::parse(RecordJson(r)));
    out << list.dump(2) << '\n';
  } else if (records.empty()) {
    out << "作成の履歴はありません。\n";
  } else {
    for (const std::string& line : Lines(records)) out << line << '\n';
  }
  out.flush();
  return kShown;
}

}  // namespace suirei::app
