/*
 * Wraps every command that needs the data list in a fixed lifecycle. WithDataList reads the
 * password, starts as the wizard does, builds the data module and logs the operator on. It then
 * loads the list and hands it to the caller's `use`. Afterwards it always deletes the logon entry
 * and force-closes the database. LoadDataList keeps the list control alive beside the rows that
 * point into it, and RunCliList prints those rows as a table or JSON. DataFolderOfRow and
 * DataFolderOfListRow apply the same refusals as a double click on a row.
 */
#include "app/cli/cli_list.h"

#include <cstdio>
#include <memory>
#include <nlohmann/json.hpp>
#include <ostream>
#include <stdexcept>

#include "app/cli/cli_exit_status.h"
#include "app/cli/cli_password.h"
#include "app/cli/cli_session.h"
#include "app/cli/stderr_user_port.h"
#include "app/run/run_interrupt.h"
#include "app/startup/module_settings.h"
#include "db/data_list/data_infomation.h"
#include "db/data_list/data_sentaku_list_ctl.h"
#include "db/data_list/data_sentaku_rows.h"
#include "db/module/data_module.h"
#include "text/columns.h"

namespace suirei::app {
namespace {

// Joins the set flags in a fixed order with commas; for example, a damaged row that needs updating
// gives "破損,要更新". A row with no flags gives an empty string.
std::string Marks(const db::TDataSentakuRow& row) {
  std::string marks;
  const auto add = [&marks](bool on, const char* mark) {
    if (!on) return;
    if (!marks.empty()) marks += ",";
    marks += mark;
  };
  add(row.damaged, "破損");
  add(row.locked, "鍵");
  add(row.heldOnServer, "共有");
  add(row.greyed, "要更新");
  return marks;
}

void PrintTable(const std::vector<db::TDataSentakuRow>& rows, std::ostream& out) {
  std::vector<std::vector<std::string>> cells = {
      {"No", "コード", "データ名", "会計年度", "会計期間", "データフォルダ", "バージョン", "状態"}};
  for (const db::TDataSentakuRow& row : rows) {
    const db::TDataListRec& rec = *row.rec;
    // Member rows get a blank number and a name indented by two spaces, so they read as belonging
    // to the parent above them. A fiscal year of 0 or less prints blank.
    cells.push_back({row.child ? "" : std::to_string(rec.REC), rec.DATACODE,
                     (row.child ? "  " : "") + rec.DisplayName,
                     rec.NENDO > 0 ? std::to_string(rec.NENDO) : "", rec.PeriodText,
                     rec.LocalFolder, db::DataVersionText(rec), Marks(row)});
  }
  // The eight flags match the eight header columns; only the number and fiscal-year columns are
  // flagged.
  for (const std::string& line :
       text::AlignColumns(cells, {true, false, false, true, false, false, false, false}))
    out << line << '\n';
}

// The zero date becomes an empty string rather than a made-up day. Other dates are zero-padded as
// year-month-day, which fits the 16-byte buffer.
std::string IsoDate(const Date& date) {
  if (date == kZeroDate) return {};
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%04d-%02u-%02u", static_cast<int>(date.year()),
                static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
  return buffer;
}

void PrintJson(const std::vector<db::TDataSentakuRow>& rows, std::ostream& out) {
  // ordered_json keeps the keys in the order written below, not sorted.
  nlohmann::ordered_json list = nlohmann::ordered_json::array();
  for (const db::TDataSentakuRow& row : rows) {
    const db::TDataListRec& rec = *row.rec;
    list.push_back({{"rec", rec.REC},
                    {"rowno", rec.ROWNO},
                    {"child", row.child},
                    {"code", rec.DATACODE},
                    {"name", rec.ENTTEXT},
                    {"displayName", rec.DisplayName},
                    {"company", rec.SHOUGOU},
                    {"fiscalYear", rec.NENDO},
                    {"period", rec.PeriodText},
                    {"start", IsoDate(rec.KISHU)},
                    {"end", IsoDate(rec.KIMATU)},
                    {"folder", rec.LocalFolder},
                    {"version", db::DataVersionText(rec)},
                    {"damaged", row.damaged},
                    {"locked", row.locked},
                    {"heldOnServer", row.heldOnServer},
                    {"greyed", row.greyed}});
  }
  out << list.dump(2) << '\n';
}

}  // namespace

int WithDataList(const TCliLogon& logon, std::ostream& err, const TDataListUse& use) {
  TStderrUserPort user(err);
  const std::optional<std::string> password = ReadCliPassword(logon.passwordFile, user);
  if (!password) return kExitFailed;
  const std::optional<TCliStart> start = StartCli(user);
  if (!start) return kExitFailed;
  const MainFormState& state = *start->state;

  // The result stays failed unless `use` returns normally, so an exception or interrupt anywhere
  // reports 2.
  int exitCode = kExitFailed;
  db::TDM dm(ModuleSettings(state.environment), user);
  bool loggedOn = false;
  try {
    loggedOn = LogOnCli(dm, state, logon.server, logon.operatorCode, *password);
    // Checked between steps, so an interrupt stops the run before the list is loaded or used.
    ThrowIfInterrupted();
    const std::optional<TLoadedDataList> list =
        loggedOn ? LoadDataList(dm, state.environment.dataListCnt) : std::nullopt;
    ThrowIfInterrupted();
    if (list) exitCode = use(dm, *list, user);
  } catch (const ERunInterrupted&) {
    // Told once the logon entry is removed.
  } catch (const std::exception& error) {
    user.ShowMessage(MessageKind::Error, error.what(), MessageButtons::Ok);
  }
  BeginCleanupAfterInterrupt();
  if (loggedOn) {
    // The logon entry can only be deleted over a connected database, so the connection is
    // re-established first if it dropped.
    if (!dm.IBDatabaseDEF.IsConnected()) dm.fnAccDefConnected(dm.Sys().HostName, true);
    dm.DeleteLogonInfo();
  }
  // Runs on every path, whether or not the logon succeeded.
  dm.IBDatabaseDEF.ForceClose();
  return exitCode;
}

int RunCliList(const TCliListOptions& options, std::ostream& out, std::ostream& err) {
  return WithDataList({options.operatorCode, options.passwordFile, options.server}, err,
                      [&](db::TDM&, const TLoadedDataList& list, UserPort&) {
                        options.json ? PrintJson(list.rows, out) : PrintTable(list.rows, out);
                        out.flush();
                        // A failed write throws; WithDataList catches it and shows the message,
                        // and since `use` did not return the result stays failed.
                        if (!out) throw std::runtime_error("標準出力への書き込みに失敗しました。");
                        return kExitDone;
                      });
}

// Defined out of line because the header only forward-declares TDataSentakuListCtl. The
// unique_ptr's destructor needs the complete type, which is included here.
TLoadedDataList::TLoadedDataList() = default;
TLoadedDataList::~TLoadedDataList() = default;
TLoadedDataList::TLoadedDataList(TLoadedDataList&&) noexcept = default;
TLoadedDataList& TLoadedDataList::operator=(TLoadedDataList&&) noexcept = default;

std::optional<TLoadedDataList> LoadDataList(db::TDM& dm, int dataListCnt) {
  TLoadedDataList loaded;
  loaded.control = std::make_unique<db::TDataSentakuListCtl>(dm, dataListCnt);
  loaded.control->SetDataPlace(dm.Sys().ServerDataPlace);
  if (!loaded.control->Execute(false, db::SortKindOfColumn(0))) return std::nullopt;
  // The rows point at records owned by `control`. Moving `loaded` moves the unique_ptr, not the
  // records, so those pointers stay valid.
  loaded.rows =
      db::SelectionRows(loaded.control->Rows(), db::LinkProgramConditions(), dm.Sys().NetMode);
  return loaded;
}

std::optional<std::string> DataFolderOfRow(const db::TDM& dm, const db::TDataSentakuRow& row,
                                           UserPort& user) {
  // What a double click on the row does: nothing on a damaged row, a refusal on a row that
  // lies on the shared server.
  if (row.damaged) {
    user.ShowMessage(MessageKind::Warning,
                     "このデータは、" + db::DataStatusName(db::kStatusBroken) +
                         "のため処理が行えません。",
                     MessageButtons::Ok);
    return std::nullopt;
  }
  // A row held on the server is refused only when the system does not share data automatically.
  if (row.heldOnServer && !dm.SysDef.AutoShareData()) {
    user.ShowMessage(MessageKind::Warning,
                     "このデータは、共有サーバーに保管されています。\r"
                     "共有取得を実行してから選択して下さい。",
                     MessageButtons::Ok);
    return std::nullopt;
  }
  return row.rec->LocalFolder;
}

std::string NotInDataListMessage(const std::string& number) {
  return "データリストに番号 " + number +
         " のデータがありません（suirei-rendo-cli list で番号を確かめて下さい）。";
}

std::optional<std::string> DataFolderOfListRow(db::TDM& dm, int dataListCnt, int rec,
                                               UserPort& user) {
  // Loads a fresh list each call; a load failure has already been reported.
  const std::optional<TLoadedDataList> list = LoadDataList(dm, dataListCnt);
  if (!list) return std::nullopt;
  for (const db::TDataSentakuRow& row : list->rows)
    if (!row.child && row.rec->REC == rec) return DataFolderOfRow(dm, row, user);
  user.ShowMessage(MessageKind::Error, NotInDataListMessage(std::to_string(rec)),
                   MessageButtons::Ok);
  return std::nullopt;
}

}  // namespace suirei::app
