#pragma once
// The history of the intermediate files written on this installation: one record for every file
// the wizard, `generate` or the batch wrote, for the clerk who must say which file was handed
// over for a company and who made it, and a copy of each file's bytes under its digest, so that
// a file can be compared with the one before it after that one was written over. The journal is a file of JSON lines in the installation's
// log folder; the programs of several users and workstations append to it at once (a lock on
// the open file orders them; a record is one line written whole, and a line a killed writer left
// unfinished is dropped by the next writer and skipped by readers).

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace suirei::app {

struct TWrittenFile {
  std::string time;         // local time, ISO 8601 with its offset: "2026-12-14T09:30:05+09:00"
  std::string how;          // "wizard", "generate" or "batch"
  std::string operatorCode;
  std::string workstation;  // the computer's name as the logs give it
  std::string user;         // the account that ran the program
  std::string dataFolder, dataCode, dataName, company;
  std::string fiscalYear;       // "25 期"
  std::string accountingFrom, accountingTo;  // yyyymmdd
  std::string period;           // the calculation period as the summary says it
  int firstSlot = 0, lastSlot = 0;
  std::string taxBasis;  // "税込み" or "税抜き"
  std::string path;      // absolute
  std::string sha256;
  std::uintmax_t size = 0;
  std::string version;  // of this program

  // The same data set and period: what a later file of it replaces.
  bool SameStatement(const TWrittenFile& other) const;
};

std::filesystem::path HistoryJournalPath(const std::filesystem::path& logFolder);

// Keeps the bytes of a written file under their digest (once; the same bytes again cost
// nothing). Throws std::system_error.
void StoreWrittenCopy(const std::filesystem::path& logFolder, const std::string& sha256,
                      std::string_view bytes);
// The kept bytes of the file with that digest; nothing when there is no such copy or it no
// longer has that digest.
std::optional<std::string> WrittenCopy(const std::filesystem::path& logFolder,
                                       const std::string& sha256);

// Appends the record. Throws std::system_error when the journal cannot be written (nothing of
// the record is left in it then).
void AppendWrittenFile(const std::filesystem::path& journal, const TWrittenFile& record);

// Every whole record, oldest first; a missing journal has none. Throws std::system_error when
// the journal exists but cannot be read.
std::vector<TWrittenFile> ReadWrittenFiles(const std::filesystem::path& journal);

// The record written before `file` (named by its record) for the same statement; nothing when
// it is the first.
std::optional<TWrittenFile> PreviousOf(const std::vector<TWrittenFile>& records,
                                       const TWrittenFile& file);

// The newest record of the file at `path` whose digest is `sha256` (the file as it is now).
std::optional<TWrittenFile> RecordOf(const std::vector<TWrittenFile>& records,
                                     const std::filesystem::path& path, const std::string& sha256);

std::string RecordJson(const TWrittenFile& record);  // one line, no line break

// The current local time as TWrittenFile::time has it.
std::string HistoryTimestamp();

}  // namespace suirei::app
