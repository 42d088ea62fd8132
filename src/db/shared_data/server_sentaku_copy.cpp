// Copying a data set from one shared data area into another.
#include <algorithm>
#include <filesystem>
#include <system_error>

#include "core/era_format.h"
#include "core/paths.h"
#include "db/data_list/data_infomation.h"
#include "db/files/shell_operations.h"
#include "db/module/data_module.h"
#include "db/shared_data/data_set_copy.h"
#include "db/shared_data/server_sentaku.h"
#include "text/cp932.h"
#include "text/sjis.h"
#include "text/system_reason.h"

namespace suirei::db {
namespace {

namespace fs = std::filesystem;

// The action word "貼り付け" fills the difference lines, the agreement caption and the invalid-path
// warning.
constexpr const char* kAction = "貼り付け";
// The limit on the copy's name, counted in CP932 bytes.
constexpr std::size_t kNameBytes = 40;

// True only when the folder holds a regular file named by the settings' data file; any file-system
// error counts as false.
bool HoldsDatabase(const TDM& dm, const std::string& folder) {
  std::error_code error;
  return fs::is_regular_file(fs::path(ToNativeSeparators(folder)) / dm.Settings().dataFile, error);
}

// Whether `inner` is `outer` or lies inside it.
bool LiesInside(const std::string& inner, const std::string& outer) {
  const fs::path a = fs::weakly_canonical(ToNativeSeparators(inner));
  const fs::path b = fs::weakly_canonical(ToNativeSeparators(outer));
  // Compares whole path components, not characters: with outer "D:/s/a", inner "D:/s/a/b" matches
  // every component of outer and lies inside, while "D:/s/ab" fails on "ab" against "a".
  auto [end, rest] = std::mismatch(b.begin(), b.end(), a.begin(), a.end());
  return end == b.end();
}

std::string CopyNameOf(const std::string& name) {
  // The suffix is added before converting so the cut counts CP932 bytes: a 36-byte name plus the
  // suffix's 8 bytes makes 44, cut back to 40.
  const std::string cp932 = text::Utf8ToCp932(name + "～コピー");
  return text::TrimZenkaku(text::Cp932ToUtf8(text::CutToBytes(cp932, kNameBytes)));
}

// Shows a "yyyy/mm/dd" date in the module's era for the difference lines.
std::string EraDate(const TDM& dm, const std::string& slashDate) {
  TDateDisplay display;
  display.Gengo = dm.Gengo;
  display.EraDisplay = true;
  return FormatEraSlashDate(display, "yyyy/mm/dd", EraPart::Sign,
                                 ParseSlashDate(slashDate));
}

// Each difference takes three lines: the heading, then the source's value and the target's value.
void AddDifference(std::vector<std::string>& lines, const std::string& heading,
                   const std::string& source, const std::string& target) {
  lines.push_back(heading);
  lines.push_back(std::string("　【") + kAction + "元】：" + source);
  lines.push_back(std::string("　【") + kAction + "先】：" + target);
}

// What differs between the data set about to be copied and the one it replaces.
std::vector<std::string> Differences(const TDM& dm, const TDataInfomationRec& source,
                                     const TDataInfomationRec& target) {
  std::vector<std::string> lines;
  if (source.SHOUGOU != target.SHOUGOU)
    AddDifference(lines, "会社名に違いがありました。", source.SHOUGOU, target.SHOUGOU);
  if (source.KISHU != target.KISHU)
    AddDifference(lines, "期首に違いがありました。", EraDate(dm, source.KISHU),
                  EraDate(dm, target.KISHU));
  if (source.KIMATU != target.KIMATU)
    AddDifference(lines, "期末に違いがありました。", EraDate(dm, source.KIMATU),
                  EraDate(dm, target.KIMATU));
  // Only a fall is reported: the target holds more journal entries than the source that replaces
  // it, so entries would be lost.
  if (target.TOTALSIWAKE > source.TOTALSIWAKE)
    AddDifference(lines, "仕訳件数(修正・削除仕訳含む)が減っています。",
                  std::to_string(source.TOTALSIWAKE) + " 件",
                  std::to_string(target.TOTALSIWAKE) + " 件");
  return lines;
}

}  // namespace

std::optional<int> TServerSentaku::CopyOrPaste(int row) {
  // A row outside the list answers nothing, so the dialog moves no focus.
  if (row < 0 || row >= static_cast<int>(Rows().size())) return std::nullopt;
  const TServerSentakuRow& chosen = Rows()[row];
  const std::string folder = chosen.rec->PASNAME;
  if (!CopyPending()) {
    // No copy starts on a row without data, with a placeholder name, or failing the state check;
    // focus stays on the row.
    if (!chosen.hasData || IsPlaceholderName(chosen.rec->ENTTEXT) || !StateCheck(folder, true))
      return row;
    copySource_ = folder;
    copyName_ = CopyNameOf(chosen.rec->ENTTEXT);
    // The source stays marked as copying until CancelCopy sets it free.
    TDataInfomation(dm_).SetStatus(folder, kStatusCopying);
    return row;
  }
  // Both sides use native separators, so the same folder written with different separators still
  // counts as the source.
  if (fs::path(ToNativeSeparators(folder)) == fs::path(ToNativeSeparators(copySource_))) {
    CancelCopy();
    return row;
  }
  // The source is freed and the list reloaded whether or not the paste succeeded; the reload can
  // reorder rows.
  const bool pasted = StateCheck(folder, false) && Paste(folder, chosen.damaged());
  CancelCopy();
  Load(false);
  if (!pasted) return row;
  // After the reload the target's row is found again by its folder.
  for (std::size_t i = 0; i < Rows().size(); ++i)
    if (Rows()[i].rec->PASNAME == folder) return static_cast<int>(i);
  return row;
}

void TServerSentaku::CancelCopy() {
  if (!CopyPending()) return;
  try {
    // A failing status write is swallowed so that the pending copy is always dropped below.
    TDataInfomation(dm_).SetStatus(copySource_, kStatusFree);
  } catch (const std::exception&) {
    // The source's area is gone: nothing is left marked.
  }
  copySource_.clear();
}

// The collation check before pasting, or the consent to paste over a damaged data set.
bool TServerSentaku::TargetAgreed(const std::string& target, bool damaged) {
  // A damaged target skips the collation; only this confirmation decides.
  if (damaged)
    return dm_.User().ShowMessage(MessageKind::Confirmation,
                                  "このデータは破損データのため、データ間の照合チェックは行わずに"
                                  "コピーを行います。\rよろしいですか？",
                                  MessageButtons::OkCancel) == MessageAnswer::Ok;
  std::error_code error;
  // A target folder that does not exist yet is created and accepted without comparison; a failed
  // creation answers false.
  if (!fs::is_directory(ToNativeSeparators(target), error)) {
    fs::create_directories(ToNativeSeparators(target), error);
    return !error;
  }
  // A folder without a database has nothing to compare against.
  if (!HoldsDatabase(dm_, target)) return true;
  TDataInfomation info(dm_);
  TDataInfomationRec source, replaced;
  info.ReadIniSections(copySource_, source);
  info.ReadIniSections(target, replaced);
  const std::vector<std::string> lines = Differences(dm_, source, replaced);
  // Identical data sets paste without asking.
  if (lines.empty()) return true;
  TMessageBoxParams box;
  box.Kind = 2;
  box.Caption = "データ照合チェックの結果";
  box.MainText = "以下の項目に違いが検出されました。";
  box.Lines = lines;
  box.AgreementCaption = std::string("データ") + kAction + "処理の続行に同意します。";
  return dm_.User().ShowMessageBox(box) == MessageAnswer::Ok;
}

bool TServerSentaku::Paste(const std::string& target, bool damaged) {
  // Both paths are checked; "元" or "先" in the warning names the one that failed.
  for (const auto& [path, end] : {std::pair{copySource_, "元"}, std::pair{target, "先"}}) {
    if (!IsSafePath(path)) {
      dm_.User().ShowMessage(MessageKind::Warning,
                             std::string(kAction) + "処理" + end + "のデータパスが不正です。",
                             MessageButtons::Yes);
      return false;
    }
  }
  // A target inside the source would copy the source into its own tree.
  if (LiesInside(target, copySource_)) {
    dm_.User().ShowMessage(MessageKind::Warning,
                           "貼付先にコピー元のパスが含まれています。処理を中断します。",
                           MessageButtons::Yes);
    return false;
  }
  if (!TargetAgreed(target, damaged)) return false;
  TDataInfomation info(dm_);
  TDataInfomationRec source;
  info.ReadIniSections(copySource_, source);
  // The target is marked as pasting for the whole copy and set free afterwards, after a failure
  // too.
  info.SetStatus(target, kStatusPasting);
  try {
    // Over a damaged data set only its database is replaced; its information file stays.
    dm_.User().RunWithProgress("コピー中", "データのコピー中…", [&] {
      CopyDataSetFiles(ToNativeSeparators(copySource_), ToNativeSeparators(target),
                       dm_.Settings().dataFile, damaged);
    });
  } catch (const std::system_error& error) {
    // Only a system_error from the copy is caught here.
    info.SetStatus(target, kStatusFree);
    dm_.User().ShowMessage(MessageKind::Error,
                           std::string("ファイルの複写・移動に失敗しました。\r") + text::SystemErrorText(error),
                           MessageButtons::Ok);
    return false;
  }
  info.SetStatus(target, kStatusFree);
  TDataInfomationRec copied;
  // The copied information file is read back, then the source's code, company name and update lock
  // and the copy's name are written into it.
  info.ReadIniSections(target, copied);
  copied.DATALISTNAME = copyName_;
  copied.CODE = source.CODE;
  copied.SHOUGOU = source.SHOUGOU;
  copied.UPDATE_LOCK = source.UPDATE_LOCK;
  info.WriteIniFile(target, "DATAINFO", copied);
  // The list's own name of the area would otherwise hide the copy's.
  for (const TServerSentakuRow& row : Rows()) {
    if (row.rec->PASNAME != target) continue;
    TDataListRec renamed = *row.rec;
    renamed.ENTTEXT = renamed.DisplayName = copyName_;
    renamed.NETDRIVE = 1;
    if (renamed.IsChild())
      server_.UpdateServerDataListChildRecord(renamed, true, false);
    else
      server_.UpdateServerDataListRecord(renamed, true, false);
  }
  return true;
}

}  // namespace suirei::db
