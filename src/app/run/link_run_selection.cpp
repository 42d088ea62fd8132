// The data page of the wizard: the selection dialog as often as the user wants it after a
// refusal, and the rows that show the chosen data set.
#include "app/run/data_set_open.h"
#include "app/run/link_run.h"
#include "app/run/shared_data_steps.h"
#include "core/era_format.h"
#include "db/data_list/data_sentaku_list_ctl.h"
#include "db/module/data_module.h"
#include "text/sjis.h"

namespace suirei::app {

bool TLinkRun::ChooseDataSet(const std::function<bool()>& showDialog) {
  ReleaseOpenDataSet();
  std::string& selected = dm_.Sys().DataDir;
  const std::string previous = selected;
  for (bool first = true;; first = false) {
    const bool confirmed = showDialog();
    if (!confirmed && !first) selected = previous;
    if (text::TrimZenkaku(selected).empty()) return false;
    switch (OpenChosen(selected, previous)) {
      case TPass::Opened:
        return confirmed;
      case TPass::Again:
        continue;
      case TPass::GiveUp:
        selected.clear();
        return false;
    }
  }
}

TLinkRun::TPass TLinkRun::OpenChosen(const std::string& folder, const std::string& previous) {
  if (sharedDataListCnt_ > 0) {
    db::TDataSentakuListCtl list(dm_, sharedDataListCnt_);
    std::string shared;
    int netDrive = 0, kyoyuLock = 0;
    if (!list.ConvLocalPathToSharePath(folder, shared, netDrive, kyoyuLock)) {
      const MessageAnswer again = dm_.User().ShowMessage(
          MessageKind::Confirmation,
          "共有データパスの変換に失敗しました。\rデータ選択画面を開き、選択しなおしますか？\r",
          MessageButtons::OkCancel);
      if (again != MessageAnswer::Ok) return TPass::GiveUp;
      dm_.Sys().DataDir = previous;
      return TPass::Again;
    }
    // The dialog opens again on a data set the shared server could not give, so that the user
    // sees which one it was; a cancel there still goes back to the selection before.
    std::string reopenAt = previous;
    if (ReceiveSharedDataSet(dm_, sharedDataListCnt_, folder, &reopenAt) != 1) {
      dm_.Sys().DataDir = reopenAt;
      return TPass::Again;
    }
  }
  TOpenedDataSet opened;
  try {
    opened = OpenDataSet(dm_, folder, workingFile_);
  } catch (const std::exception& error) {
    // A damaged database can fail any read of the opening (the link settings ...): told as the
    // command line tells it, and nothing of the data set stays open or marked in use.
    dm_.User().ShowMessage(MessageKind::Error, error.what(), MessageButtons::Ok);
    databaseOpen_ = dm_.HasUserDatabaseParams();
    folder_ = folder;
    ReleaseDataSet();
    return TPass::GiveUp;
  }
  databaseOpen_ = opened.databaseOpen;
  if (databaseOpen_) folder_ = folder;
  if (opened.selected) return TPass::Opened;
  if (!opened.chooseAgain) {
    // Nothing stays open of a data set the user gave up.
    if (databaseOpen_) dm_.fnAccDatDisconnect(folder, true, false);
    databaseOpen_ = false;
    return TPass::GiveUp;
  }
  // Asked to choose again: what was opened of this one is released first, or choosing it again
  // would find it "in use" by this very run.
  if (databaseOpen_) {
    dm_.fnAccDatDisconnect(folder, true, false);
    databaseOpen_ = false;
  }
  if (sharedDataListCnt_ > 0) SendSharedDataSet(dm_, sharedDataListCnt_, folder);
  return TPass::Again;
}

std::vector<std::pair<std::string, std::string>> TLinkRun::DataPageRows() const {
  const db::TAccInfo& info = dm_.AccInfo;
  std::vector<std::pair<std::string, std::string>> rows;
  rows.emplace_back("データ区分", info.CODETYPE_NAME.empty()
                                      ? info.DATATYPE_NAME
                                      : info.DATATYPE_NAME + "／" + info.CODETYPE_NAME);
  if (info.DATATYPE == 1) rows.emplace_back("会社名", info.SHOUGOU);
  if (info.DATATYPE == 2) rows.emplace_back("データ名", info.SHOUGOU);
  rows.emplace_back("会計年度", std::to_string(info.NENDO) + "期");
  TDateDisplay display;
  display.Gengo = dm_.Gengo;
  display.EraDisplay = dm_.SysDef.GengoDisplay();
  rows.emplace_back("会計期間", FormatPeriodText(display, info.KISHU, info.KIMATU));
  return rows;
}

}  // namespace suirei::app
