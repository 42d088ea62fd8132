#pragma once
// An office group whose list holds one data set of every kind the data selection treats on its
// own: a free row, a plain corporation, an individual and a data set of version 7 (both outside this
// program's conditions, the latter update-locked), a medical corporation, a data set in use by
// another operator, a damaged one, a consolidated parent with two members and a shared data set
// that lies on the shared server. The codes differ so that the code search can tell them apart.

#include <nlohmann/json.hpp>
#include <string>

#include "dm_fixture.h"

namespace suirei::db::testing {

// REC: DATACODE name (type, version) what
//  1: 0001 翠嶺工業 (1, 8.0.0)
//  2: 0002 個人事業 (2, 8.0.0)              not a corporation
//  3: 1203 翠嶺医療会 (3, 8.1.2)
//  4: 1204 旧版商事 (1, 7.9.0)             update lock set, an update pending: grey
//  5: 1201 使用中商事 (1, 8.0.0)            in use by operator 10 経理担当
//  6: 1202 破損商事 (1, 8.0.0)              damaged
//  7: 0007 連結親 (1, 8.0.0)                consolidated, members 01 支店一 and 02 支店二
//  8: 0008 共有分 (1, 8.0.0)                on the shared server, not taken (no folder)
//  9: a free row (no folder)
// A data set of its own folder (or, with `rec` 0, a member numbered `rowno`) with one account.
inline nlohmann::json SentakuDataSet(int rec, int rowno, const char* code, const char* name,
                                     int dataType, int nendo, const char* version) {
  nlohmann::json set = {
      {"list", {{"ENTTEXT", name}}},
      {"data_version", version},
      {"company", {{"DATATYPE", dataType}, {"CODETYPE", dataType == 2 ? 0 : 1},
                   {"SHOUGOU", std::string(name) + "株式会社"}, {"NENDO", nendo},
                   {"KISHU", "2024-04-01"}, {"KIMATU", "2025-03-31"}}},
      {"accounts", {{"columns", {"KCODE", "KNAME", "GROUPM0", "GROUPM1", "GROUPM2", "DAC"}},
                    {"rows", {{"111", "現金", "1100", "1110", "1110", 1}}}}}};
  if (rec != 0) {
    set["rec"] = rec;
    set["list"]["DATACODE"] = code;
  } else {
    set["rowno"] = rowno;
  }
  return set;
}

inline std::string SentakuDescription() {
  nlohmann::json sets = nlohmann::json::array();
  sets.push_back(SentakuDataSet(1, 0, "0001", "翠嶺工業", 1, 25, "8.0.0"));
  sets.push_back(SentakuDataSet(2, 0, "0002", "個人事業", 2, 3, "8.0.0"));
  sets.push_back(SentakuDataSet(3, 0, "1203", "翠嶺医療会", 3, 7, "8.1.2"));
  sets.push_back(SentakuDataSet(4, 0, "1204", "旧版商事", 1, 9, "7.9.0"));
  sets.back()["list"]["UPDATE_LOCK"] = 1;
  sets.push_back(SentakuDataSet(5, 0, "1201", "使用中商事", 1, 5, "8.0.0"));
  sets.back()["info"] = {{"STATUS", 2}, {"OPCODE", 100000010}, {"OPERATOR", "経理担当"}};
  sets.push_back(SentakuDataSet(6, 0, "1202", "破損商事", 1, 4, "8.0.0"));
  sets.back()["list"]["DATA_STATUS"] = 1;
  sets.push_back(SentakuDataSet(7, 0, "0007", "連結親", 1, 2, "8.0.0"));
  sets.back()["list"]["GASSAN"] = 1;
  sets.back()["members"] = {SentakuDataSet(0, 1, "", "支店一", 1, 2, "8.0.0"),
                            SentakuDataSet(0, 2, "", "支店二", 1, 2, "8.0.0")};
  nlohmann::json description = {
      {"operators", {{"columns", {"OPCODE", "OPNAME", "PASWORD", "JOBLEVEL"}},
                     {"rows", {{9999, "管理者", "", 9}, {10, "経理担当", "", 1}}}}},
      {"data_sets", sets}};
  description["list_rows"]["DATALIST"] = {
      {"columns", {"REC", "ENTTEXT", "SHOUGOU", "DATACODE", "DATATYPE", "CODETYPE", "NENDO",
                   "KISHU", "KIMATU", "PASNAME", "NETDRIVE", "KYOYULOCK", "VER_MAJOR"}},
      {"rows", {{8, "共有分", "共有分株式会社", "0008", 1, 1, 6, "2024-04-01", "2025-03-31",
                 "{SYSDIR}/share/sv0001", 1, 0, 8},
                {9, "", "", "", 0, 0, 0, nullptr, nullptr, "{SYSDIR}/0009", 0, 0, 0}}}};
  return description.dump();
}

class DataSentakuTest : public DmTest {
 protected:
  void SetUp() override { OpenSentaku("inst"); }

  // `root` names the installation's folder.
  void OpenSentaku(const std::string& root) {
    OpenDescription("data-sentaku", SentakuDescription(), 1, root);
    ASSERT_TRUE(dm_->fnAccDefConnected("", true));
    // As the logon does: the operator's settings row, then the data set the test starts from.
    ASSERT_TRUE(dm_->fnGetSysDef());
    sys_.DataDir = DataFolder(1);
  }
};

}  // namespace suirei::db::testing
