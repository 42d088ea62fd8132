#pragma once
// The information file of a data folder ("ldacc.ini"): the status section DATASTS (free unless
// the description says otherwise) and the summary section DATAINFO, with the keys in the order
// the program writes them.

#include <filesystem>

#include "zaimudb/data_set.h"

namespace suirei::zaimudb {

void WriteInfoFile(const std::filesystem::path& file, const DataSet& dataSet);

}  // namespace suirei::zaimudb
