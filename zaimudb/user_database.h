#pragma once
// The user database ("ldacc.fdb") of one data set: created from sql/user.sql, the shared core
// and the procedures of the data set's layout, then filled with the described company, masters,
// total lines, aggregated amounts, journal, assignments, settings and rights.

#include <string>

#include "zaimudb/data_set.h"

namespace suirei::zaimudb {

// Creates `database` (a file path or connection string) and fills it. `totalLines` is the
// parsed data/acctotalname.json.
void WriteUserDatabase(const std::string& database, const DataSet& dataSet, const Json& totalLines);

}  // namespace suirei::zaimudb
