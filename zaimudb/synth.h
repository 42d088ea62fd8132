#pragma once
// `zaimudb synth`: a large synthetic description for benchmarks. A corporation with a fiscal
// year from April to March, the requested numbers of accounts, auxiliary accounts and journal
// entries spread over the code system, departments, consumption tax on the profit-and-loss side,
// a balanced opening, one prior year and a budget. The same options and seed give the same
// description.

#include <cstdint>

#include "zaimudb/json_place.h"

namespace suirei::zaimudb {

struct SynthOptions {
  int accounts = 450;
  int auxAccounts = 2000;
  int entries = 200000;
  int departments = 5;
  std::uint64_t seed = 1;
};

// Throws std::invalid_argument for numbers out of range (accounts 20 to 9000, auxiliary
// accounts 0 to 100000, entries 0 to 10,000,000).
Json Synthesize(const SynthOptions& options);

// A description whose data list holds `dataSets` rows (REC 1 to N, one in ten free, every 25th
// a consolidated parent with two members) and no data set behind them: for measuring the list
// itself. Throws std::invalid_argument beyond 1 to 100000 rows.
Json SynthesizeDataList(int dataSets, std::uint64_t seed = 1);

}  // namespace suirei::zaimudb
