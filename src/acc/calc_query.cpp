/*
 * Creates, binds and runs one statement on the user database. Execute and Next charge their time
 * and counts to the optional timing record, and ReadScalarInt chains them to read a single value.
 */
#include "acc/calc_query.h"

#include <stdexcept>

#include "db/module/acc_query.h"

namespace suirei::acc {

TCalcQuery::TCalcQuery(db::TDM& dm, const TCalcStatement& statement, TCalcTiming* timing)
    : statement_(db::CreateAccQuery(dm, "ACCDAT", true, statement.Sql)), timing_(timing) {
  if (!statement_) throw std::runtime_error("cannot create the query " + statement.Sql);
  // std::visit picks the Set overload for whichever of int or string each parameter holds.
  for (const auto& [name, value] : statement.Params)
    std::visit([&, &name = name](const auto& v) { statement_->Set(name, v); }, value);
}

TCalcQuery::~TCalcQuery() = default;

void TCalcQuery::Execute() {
  TDbClock clock(timing_);
  if (timing_) ++timing_->Statements;
  statement_->Execute();
}

int ReadScalarInt(db::TDM& dm, const TCalcStatement& statement, const char* column, int fallback,
                  TCalcTiming* timing) {
  TCalcQuery query(dm, statement, timing);
  query.Execute();
  int value = fallback;
  // Next is called once, so only the first row is read; with no row, `value` keeps the fallback.
  query.Next([&](const db::fb::Statement& row) { value = row.GetInt(column); });
  return value;
}

}  // namespace suirei::acc
