#pragma once
// The information of one data set: its status (free, in use, locked, being copied, damaged ...)
// with the operator holding it, and a summary of its contents. In standalone operation it lives
// in the information file "ldacc.ini" of the data folder; in client/server operation the lock
// columns of the data list stand in for it and nothing is written.
//
// The file's sections and keys, in the order written:
//   [DATASTS]  STATUS, OPCODE*, OPERATOR*, SHARE_STATUS, SHARE_OPCODE*, SHARE_OPERATOR*,
//              UPDATE_LOCK                                      (* only when the code is not 0)
//   [DATAINFO] DATALISTNAME, CODE, DATAKBN, CODEKBN, SHOUGOU, KANA, NENDO, KISHU, KIMATU, TANTO,
//              SITEN, SITENCNT, BUMON, BUMONCNT, SIWAKE, TOTALSIWAKE, VERSION1, VERSION2,
//              GASSANKBN, USEMYNUMBER

#include <string>

#include "core/dates.h"

namespace suirei::db {

class TDM;
struct TDataListRec;

// Data status values (STATUS).
enum TDataStatus : int {
  kStatusUnknown = 0,
  kStatusFree = 1,
  kStatusInUse = 2,
  kStatusDataLock = 3,
  kStatusSaving = 4,
  kStatusRestoring = 5,
  kStatusCopying = 6,
  kStatusPasting = 7,
  kStatusDeleting = 8,
  kStatusCreating = 9,
  kStatusBroken = 10,
};

// A date of the information file ("yyyy/mm/dd"); the zero date for anything else.
Date ParseSlashDate(const std::string& text);

// The name of a status as the user sees it ("使用中", "破損", "状態不明" ...).
std::string DataStatusName(int status);

struct TDataInfomationRec {
  // DATASTS
  int STATUS = kStatusFree;
  int OPCODE = 0;  // composite operator code holding the status
  std::string OPERATOR;
  int SHARE_STATUS = 1;  // 1 free, 2 taken from the shared server
  int SHARE_OPCODE = 0;
  std::string SHARE_OPERATOR;
  int UPDATE_LOCK = 0;
  // DATAINFO
  std::string DATALISTNAME;
  std::string CODE;
  int DATAKBN = 0;
  int CODEKBN = 0;
  std::string SHOUGOU;
  std::string KANA;
  int NENDO = 0;
  std::string KISHU;  // "yyyy/mm/dd", empty when unset
  std::string KIMATU;
  int TANTO = 0;
  int SITEN = 0;
  int SITENCNT = 0;
  int BUMON = 0;
  int BUMONCNT = 0;
  int SIWAKE = 0;
  int TOTALSIWAKE = 0;
  std::string VERSION1;  // "%d.%d.%d"
  std::string VERSION2;  // edition name of that version
  int GASSANKBN = 0;
  int USEMYNUMBER = 0;
  // VERSION1 as numbers.
  int VerMajor = 0;
  int VerMinor1 = 0;
  int VerMinor2 = 0;
};

class TDataInfomation {
 public:
  // Takes its connection mode from the module's NetMode.
  explicit TDataInfomation(TDM& dm);

  int NetMode = 0;

  // Status 1, share status 1, everything else cleared.
  static void InitRecord(TDataInfomationRec& rec);

  // The DATAINFO values from the open user database (connected first when needed); the
  // DATASTS values of `rec` are left as they are. Reports failures and answers false.
  bool GetDataInfoRec(TDataInfomationRec& rec);

  // Standalone: the information file (opening the data set once to write it when the folder
  // holds the database but no file); false when the folder holds neither. Client/server: the
  // list's lock columns. Other modes: the initial record.
  bool ReadIniFile(const std::string& folder, TDataInfomationRec& rec);

  // Standalone only: rewrites the section "DATASTS", "DATAINFO", or both for "".
  void WriteIniFile(const std::string& folder, const std::string& section,
                    const TDataInfomationRec& rec);

  // Standalone only: STATUS, with the logged-on operator as holder (removed for status 1).
  void SetStatus(const std::string& folder, int status);
  // Standalone only: SHARE_STATUS, with the logged-on operator as holder (removed for 1).
  void SetShareStatus(const std::string& folder, int status);

  // Standalone only: rewrites the section "DATASTS", "DATAINFO", or both for "": the summary
  // freshly from the data set's user database, the status as the file holds it. Uses the open
  // user database when it is this folder's, else opens the folder's for the call.
  bool RefreshInfo(const std::string& folder, const std::string& section);

  // Writes the entry name (at most 40 bytes) and the data lock of `rec` into ACCDEF1 of the
  // folder's user database on `host` ("" the module's host).
  bool UpdateDataInfomation(const std::string& host, const std::string& folder,
                            const TDataListRec& rec);

  // The logged-on operator may use the folder's data set: every data set when every operator may
  // handle every data set (or the operator is an administrator), else only with the right to
  // the data set and to all of its facilities. Refusal shows its warning.
  bool IsUseData(const std::string& folder);

  // Working copies of a shared-server data set (standalone), in share_copy.cpp. The files move
  // with CopyDataSetFiles (data_set_copy.h): each copy lands complete or not at all.
  // CopyFromShare: 1 copied, 0 failed, -1 refused (the shared copy is damaged, or another
  // operator holds it: its files are then copied all the same, for reading). Unless quiet, a
  // damaged or missing shared copy raises its message as an error.
  int CopyFromShare(const std::string& sharedFolder, const std::string& localFolder, bool quiet);
  // 1 copied, 0 failed.
  int CopyToShare(const std::string& sharedFolder, const std::string& localFolder, bool quiet);

  // The information file's sections as they are, without touching the database.
  void ReadIniSections(const std::string& folder, TDataInfomationRec& rec) const;

 private:
  std::string IniPath(const std::string& folder) const;
  std::string DatabasePath(const std::string& folder) const;
  bool ReadListLock(const std::string& folder, TDataInfomationRec& rec);
  // Connects the folder's user database unless it is the one open; answers whether it did.
  bool OpenOwnDatabase(const std::string& host, const std::string& folder, bool& connectedHere);
  void CloseOwnDatabase(const std::string& folder, bool connectedHere);
  bool HasAllFacilities();
  void WriteHolder(const std::string& folder, const char* statusKey, const char* codeKey,
                   const char* nameKey, int status);

  TDM& dm_;
};

}  // namespace suirei::db
