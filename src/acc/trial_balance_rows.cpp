// The rows of the trial-balance procedure read into the account rows, each with its debit and
// credit per slot, the movements and running balances derived from them, and the breakdown by
// auxiliary account.

#include <algorithm>
#include <array>
#include <stdexcept>
#include <string>

#include "acc/account_codes.h"
#include "acc/calc_run.h"
#include "acc/calc_text.h"

namespace suirei::acc {
namespace {

constexpr std::array<const char*, 17> kKar = {"",      "KAR01", "KAR02", "KAR03", "KAR04", "KAR05",
                                              "KAR06", "KAR07", "KAR08", "KAR09", "KAR10", "KAR11",
                                              "KAR12", "KAR13", "KAR14", "KAR15", "KAR16"};
constexpr std::array<const char*, 17> kKas = {"",      "KAS01", "KAS02", "KAS03", "KAS04", "KAS05",
                                              "KAS06", "KAS07", "KAS08", "KAS09", "KAS10", "KAS11",
                                              "KAS12", "KAS13", "KAS14", "KAS15", "KAS16"};

// One result row of the trial-balance procedure.
struct TSisanRow {
  std::string GROUPM1, GROUPM2, GROUPR1, GROUPR2;
  std::string USERCODE, KCODE, KNAME, BSPL, HCODE, HNAME;
  int MSTREC = 0, SUBREC = 0, TAISHAKU = 0, HOJCNT = 0;
  Money KAISIZAN;
  std::array<Money, 17> KAR{}, KAS{};  // slots 1 to 16
};

// Only the columns the layout and grouping use are read.
void ReadSisanRow(const db::fb::Statement& st, bool medical, bool standard, TSisanRow& r) {
  r.GROUPM1 = TrimCode(st.GetString("GROUPM1"));
  r.GROUPM2 = TrimCode(st.GetString("GROUPM2"));
  if (medical) {
    r.GROUPR1 = TrimCode(st.GetString("GROUPR1"));
    r.GROUPR2 = TrimCode(st.GetString("GROUPR2"));
  }
  r.USERCODE = TrimCode(st.GetString("USERCODE"));
  r.KCODE = TrimCode(st.GetString("KCODE"));
  r.KNAME = st.GetName("KNAME");
  r.BSPL = TrimCode(st.GetString("BSPL"));
  r.TAISHAKU = st.GetInt("TAISHAKU");
  if (standard) {
    r.HOJCNT = st.GetInt("HOJCNT");
    r.HCODE = st.GetString("HCODE");
    r.HNAME = st.GetName("HNAME");
  } else {
    r.MSTREC = st.GetInt("MSTREC");
    r.SUBREC = st.GetInt("SUBREC");
  }
  r.KAISIZAN = st.GetMoney("KAISIZAN");
  for (int k = 1; k <= kLastSlot; ++k) {
    r.KAR[k] = st.GetMoney(kKar[k]);
    r.KAS[k] = st.GetMoney(kKas[k]);
  }
}

// Adds the result's opening balance and sums to a row or an auxiliary entry and derives its
// movements and running balances in the account's own sign.
template <class Target>
void Accumulate(Target& t, const TSisanRow& r, int taishaku) {
  t.KAISIZAN += r.KAISIZAN;
  t.KISYUZAN = t.KAISIZAN;
  t.HASSEI[0] = t.ZAN[0] = t.KAISIZAN;
  const bool debit = DebitBalance(taishaku);
  for (int k = 1; k <= kLastSlot; ++k) {
    t.KARI[k] += r.KAR[k];
    t.KASI[k] += r.KAS[k];
    t.HASSEI[k] = debit ? t.KARI[k] - t.KASI[k] : t.KASI[k] - t.KARI[k];
    t.ZAN[k] = t.ZAN[k - 1] + t.HASSEI[k];
  }
}

class TTrialBalanceReader {
 public:
  TTrialBalanceReader(TCalcRun& run, TCalcQuery& query) : run_(run), query_(query) {}

  void ReadAll() {
    Advance();
    int o = run_.tables.FirstAccountRow;
    while (has_) {
      if (current_.GROUPM1 == "9900") {  // takes no row
        Advance();
        continue;
      }
      if (o > run_.lastAccountRow) run_.MakeRoomFor(o);
      TBALANCE& row = run_.rows[o];
      StoreAccount(row);
      run_.sort[o] = TQSORT{SortKey(row), o};
      run_.highestWritten = std::max(run_.highestWritten, o);
      const std::string kcode = current_.KCODE;
      const int hojcnt = current_.HOJCNT;
      Advance();
      if (run_.Standard() && hojcnt >= 1) ReadBreakdown(row, kcode, hojcnt);
      ++o;
    }
  }

 private:
  void Advance() {
    has_ = query_.Next([this](const db::fb::Statement& st) {
      ReadSisanRow(st, run_.Medical(), run_.Standard(), current_);
    });
  }

  void StoreAccount(TBALANCE& row) {
    const TSisanRow& r = current_;
    TKMKREC& k = row.KMKREC;
    if (run_.Medical()) {
      k.GROUPC1 = r.GROUPM1;
      k.GROUPC2 = r.GROUPM2;
      const bool regional = run_.jigyou == 2 || run_.jigyou == 4;
      k.GROUPM1 = regional ? r.GROUPR1 : r.GROUPM1;
      k.GROUPM2 = regional ? r.GROUPR2 : r.GROUPM2;
    } else {
      k.GROUPM1 = r.GROUPM1;
      k.GROUPM2 = r.GROUPM2;
    }
    k.USERCODE = r.USERCODE;
    k.KCODE = r.KCODE;
    k.KNAME = r.KNAME;
    k.BSPL = r.BSPL;
    k.TAISHAKU = r.TAISHAKU;
    if (run_.Standard()) {
      // Once the breakdown exists (an earlier department's statement), HOJCNT counts its entries.
      if (row.HOJOUTIWAKE.empty()) row.HOJCNT = r.HOJCNT;
    } else {
      row.MSTREC = r.MSTREC;
      row.SUBREC = r.SUBREC;
    }
    Accumulate(row, r, r.TAISHAKU);
  }

  std::string SortKey(const TBALANCE& row) const {
    const TKMKREC& k = row.KMKREC;
    if (!run_.Standard()) return GroupingSortKey(k.GROUPM2, row.SUBREC);
    return StandardSortKey(k.GROUPM1, k.GROUPM2, k.USERCODE, run_.Medical());
  }

  // The auxiliary rows that follow an account: the part without an auxiliary account (blank
  // code) first, then one row per auxiliary account.
  void ReadBreakdown(TBALANCE& row, const std::string& kcode, int hojcnt) {
    if (row.HOJOUTIWAKE.empty()) {
      const bool blankPart = has_ && current_.KCODE == kcode && TrimCode(current_.HCODE).empty();
      row.HOJCNT = hojcnt + (blankPart ? 1 : 0);
      row.HOJOUTIWAKE.resize(static_cast<std::size_t>(row.HOJCNT));
    }
    for (THOJOUTIWAKE& entry : row.HOJOUTIWAKE) {
      if (!has_ || current_.KCODE != kcode) break;
      entry.HCODE = current_.HCODE;
      entry.HNAME = current_.HNAME;
      Accumulate(entry, current_, row.KMKREC.TAISHAKU);
      Advance();
    }
    // Auxiliary rows beyond the breakdown would otherwise be taken for accounts.
    while (has_ && current_.KCODE == kcode) Advance();
  }

  TCalcRun& run_;
  TCalcQuery& query_;
  TSisanRow current_;
  bool has_ = false;
};

void RunNameCleanup(TCalcRun& run) {
  for (const std::string& sql : NameCleanupStatements(run.request.Grouping)) {
    TCalcQuery update(run.dm, TCalcStatement{sql, {}}, run.timing);
    update.Execute();
  }
}

}  // namespace

void TCalcRun::MakeRoomFor(int row) {
  if (growable == nullptr)
    throw std::length_error("科目の数が集計表に収まりません（集計表の科目行は " +
                            std::to_string(tables.FirstAccountRow) + " 行目から " +
                            std::to_string(lastAccountRow) + " 行目までです）。");
  // Doubling keeps the growth's copies to a few for any chart of accounts.
  const std::size_t size = std::max(growable->rows.size() * 2, static_cast<std::size_t>(row) + 2);
  growable->rows.resize(size);
  const std::size_t from = growable->sort.size();
  growable->sort.resize(size);
  for (std::size_t i = from; i < size; ++i)
    growable->sort[i] = TQSORT{std::string(kHiddenSortKey), static_cast<std::int32_t>(i)};
  rows = growable->rows;
  sort = growable->sort;
  highRow = static_cast<int>(size) - 1;
  lastAccountRow = highRow;
}

void ResolveDepartments(TCalcRun& run) {
  run.departments.clear();
  if (run.request.Sentaku != TSentaku::BumonGroup) {
    run.departments.push_back(run.request.BumonCode);
    return;
  }
  TCalcQuery query(run.dm, DepartmentListStatement(run.Medical(), run.request), run.timing);
  query.Execute();
  std::string code;
  while (query.Next([&](const db::fb::Statement& st) { code = TrimCode(st.GetString("BCODE")); }))
    run.departments.push_back(code);
}

void ReadTrialBalance(TCalcRun& run) {
  if (!run.Standard()) RunNameCleanup(run);
  for (const std::string& bumon : run.departments) {
    TCalcQuery query(run.dm, TrialBalanceStatement(run.Medical(), run.request, bumon, run.jigyou),
                     run.timing);
    query.Execute();
    TTrialBalanceReader(run, query).ReadAll();
  }
}

}  // namespace suirei::acc
