#pragma once
// The system database ("ldaccdef.fdb") of an installation: created from sql/system.sql, then
// filled with the operators, system records and settings, the operators' last data folders
// and one data-list row per data set (CHILD_DATALIST for the members of consolidated sets),
// then the described list rows that have no data set (free rows, data places, shared areas).

#include <string>
#include <vector>

#include "zaimudb/data_set.h"

namespace suirei::zaimudb {

// A data set with the folder it will have in the finished installation.
struct ListedDataSet {
  const DataSet* dataSet;
  std::string folder;
};

// With `fileProcedures` the UDR-backed file procedures of sql/system_udr.sql are declared too.
// `sysDir` is the system data folder of the finished installation ("{SYSDIR}" of list rows).
void WriteSystemDatabase(const std::string& database, const JsonPlace& description,
                         const std::vector<ListedDataSet>& dataSets, int groupId,
                         bool fileProcedures, const std::string& sysDir);

// Where the engine loads the module of the file procedures from: $SUIREI_UDR_DIR (as
// scripts/install-udr uses it), else the engine's UDR plugin folder.
std::string FileProcedureModulePath();

}  // namespace suirei::zaimudb
