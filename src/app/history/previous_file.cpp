/*
 * Finds the file written before a given intermediate file. The given file's current bytes are read
 * and hashed, and the journal's newest record for that absolute path with that digest is looked
 * up. The record before it for the same statement is then taken, and its bytes come from the copy
 * kept under its digest. Every refusal is returned as a Japanese reason for the user, and journal
 * read errors are turned into one as well.
 */
#include "app/history/previous_file.h"

#include <system_error>

#include "core/sha256.h"
#include "export/intermediate_file_check.h"
#include "text/system_reason.h"

namespace suirei::app {

std::variant<TPreviousFile, std::string> PreviousFileOf(const std::filesystem::path& logFolder,
                                                        const std::filesystem::path& file) {
  const exporting::FileBytes read = exporting::ReadFileForCheck(file);
  if (!read.read) return file.string() + ": " + read.reason;
  std::vector<TWrittenFile> records;
  try {
    records = ReadWrittenFiles(HistoryJournalPath(logFolder));
  } catch (const std::system_error& error) {
    return "作成の履歴を読めません: " + text::SystemErrorText(error);
  }
  const std::optional<TWrittenFile> written =
      RecordOf(records, std::filesystem::absolute(file), Sha256Hex(read.bytes));
  if (!written)
    return file.string() +
           " は作成の履歴にありません（このプログラムが書いたときのままのファイルではありません）。";
  const std::optional<TWrittenFile> previous = PreviousOf(records, *written);
  if (!previous)
    return file.string() + " より前に、同じデータ（" + written->company + " " +
           written->fiscalYear + "）と計算対象期間で作成したファイルは履歴にありません。";
  // The copy is looked up by the earlier record's digest, because the earlier file itself has
  // usually been written over by now.
  std::optional<std::string> bytes = WrittenCopy(logFolder, previous->sha256);
  if (!bytes)
    return "前回のファイル（" + previous->path + "、" + previous->time +
           "）の控えがありません。";
  return TPreviousFile{*previous, std::move(*bytes)};
}

}  // namespace suirei::app
