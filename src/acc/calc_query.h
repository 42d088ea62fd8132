#pragma once
// A statement of the period computation on the user database's snapshot transaction, and the
// clock that tells the time spent waiting for the database apart from the computation's own.

#include <chrono>
#include <memory>

#include "acc/calc_statements.h"
#include "db/fb/statement.h"

namespace suirei::db {
class TDM;
}

namespace suirei::acc {

// Where one computation spent its time. Everything that talks to the engine counts as the
// database's: preparing and running statements, fetching rows and reading their columns,
// starting and ending transactions.
struct TCalcTiming {
  std::chrono::nanoseconds Database{};
  int Statements = 0;
  long Rows = 0;
};

// Adds the time of its scope to the database share; does nothing without a timing record.
class TDbClock {
 public:
  explicit TDbClock(TCalcTiming* timing)
      : timing_(timing),
        start_(timing ? std::chrono::steady_clock::now()
                      : std::chrono::steady_clock::time_point{}) {}
  ~TDbClock() {
    if (timing_) timing_->Database += std::chrono::steady_clock::now() - start_;
  }
  TDbClock(const TDbClock&) = delete;
  TDbClock& operator=(const TDbClock&) = delete;

 private:
  TCalcTiming* timing_;
  std::chrono::steady_clock::time_point start_;
};

class TCalcQuery {
 public:
  // A fresh query of the user database on the snapshot transaction, with the statement's
  // parameters bound. Throws std::runtime_error when the query cannot be created.
  TCalcQuery(db::TDM& dm, const TCalcStatement& statement, TCalcTiming* timing);
  ~TCalcQuery();

  void Execute();
  // The next row, read by `read` inside the database's share of the time; false after the last.
  template <class Read>
  bool Next(Read&& read) {
    TDbClock clock(timing_);
    if (!statement_->Fetch()) return false;
    if (timing_) ++timing_->Rows;
    read(*statement_);
    return true;
  }

 private:
  std::unique_ptr<db::fb::Statement> statement_;
  TCalcTiming* timing_;
};

// The first column of the first row as an integer; `fallback` without a row.
int ReadScalarInt(db::TDM& dm, const TCalcStatement& statement, const char* column, int fallback,
                  TCalcTiming* timing);

}  // namespace suirei::acc
