// What the period computation reads after the trial balance, up to the budget: the
// carry-forward switch, the slots before the data start, the expense classes, and the balances
// of the two previous fiscal years and of the months before the data start.

#include <array>
#include <string>

#include "acc/calc_run.h"
#include "acc/calc_text.h"
#include "acc/fiscal_year.h"
#include "acc/period_slots.h"
#include "acc/row_finder.h"
#include "db/module/acc_fiscal_year.h"
#include "db/module/data_module.h"

namespace suirei::acc {
namespace {

constexpr std::array<const char*, 17> kZan = {"",      "ZAN01", "ZAN02", "ZAN03", "ZAN04", "ZAN05",
                                              "ZAN06", "ZAN07", "ZAN08", "ZAN09", "ZAN10", "ZAN11",
                                              "ZAN12", "ZAN13", "ZAN14", "ZAN15", "ZAN16"};

// One result row of the prior-year procedure.
struct TKanendoRow {
  std::string KCODE, HCODE, KGROUP;
  int SUBREC = 0;
  int NENDO = 0;  // 0 months before the data start, 1 previous year, 2 the year before
  Money KISHU;    // opening balance of that year
  std::array<Money, 17> ZAN{};  // movement of slots 1 to 16
};

void ReadKanendoRow(const db::fb::Statement& st, TKanendoRow& r) {
  r.KCODE = TrimCode(st.GetString("KCODE"));
  r.HCODE = st.GetString("HCODE");
  r.KGROUP = TrimCode(st.GetString("KGROUP"));
  r.SUBREC = st.GetInt("SUBREC");
  r.NENDO = st.GetInt("NENDO");
  r.KISHU = st.GetMoney("KISHU");
  for (int k = 1; k <= kLastSlot; ++k) r.ZAN[k] = st.GetMoney(kZan[k]);
}

// Slots from `first` on receive ZAN01 onward: the first one starts from the year's opening
// balance, the others run on.
template <class Target>
void Receive(Target& t, int first, const TKanendoRow& r, int count) {
  for (int j = 0; j < count; ++j) {
    const int b = first + j;
    t.HASSEI[b] += r.ZAN[j + 1];
    if (j == 0)
      t.ZAN[b] += r.KISHU + r.ZAN[1];
    else
      t.ZAN[b] = t.ZAN[b - 1] + t.HASSEI[b];
  }
}

template <class Target>
void ApplyKanendo(Target& t, const TKanendoRow& r, int dataStartSlots, bool entry) {
  switch (r.NENDO) {
    case 1:
      Receive(t, -15, r, kLastSlot);
      break;
    case 2:
      t.ZAN[-32] += r.KISHU;
      Receive(t, -31, r, kLastSlot);
      break;
    case 0:
      if (entry)
        t.KISYUZAN = r.KISHU;
      else
        t.KISYUZAN += r.KISHU;
      Receive(t, kFirstSlot, r, dataStartSlots - 1);
      break;
    default:
      break;
  }
}

template <class Target>
void ClearSlots(Target& t, int from, int to) {
  for (int i = from; i <= to; ++i) t.HASSEI[i] = t.ZAN[i] = Money();
}

// A prior year of fewer than 16 slots: clear the slots it did not use and show its closing
// movement in its last slot, the year-end closing slot at `closing`.
template <class Target>
void AlignYear(Target& t, int usedSlots, int closing) {
  const int firstUnused = closing - 16 + usedSlots;
  ClearSlots(t, firstUnused, closing - 1);
  t.HASSEI[closing] = t.ZAN[closing] - t.ZAN[firstUnused - 1];
}

}  // namespace

int DataStartSlots(int kaisino) {
  const int slot = MonthIndexToSlot(kaisino - 1);
  return slot < 1 ? 1 : slot;
}

int CarryForwardSwitch(TCalcRun& run) {
  if (run.request.ReportSelector != 1) return run.request.Tax;
  return ReadScalarInt(run.dm, {kKurikosiSql, {}}, "KURIKOSI1", 0, run.timing) == 1 ? 1 : 0;
}

void ClearBeforeDataStart(TCalcRun& run, int dataStartSlots) {
  for (int row = 0; row <= run.highRow; ++row) {
    TBALANCE& r = run.rows[row];
    ClearSlots(r, 0, dataStartSlots - 1);
    for (THOJOUTIWAKE& entry : r.HOJOUTIWAKE) ClearSlots(entry, 0, dataStartSlots - 1);
  }
}

void ReadExpenseClasses(TCalcRun& run) {
  const TRowFinder finder(run);
  TCalcQuery query(run.dm, {kKeihkubuSql, {}}, run.timing);
  query.Execute();
  std::string kcode, keihkubu;
  while (query.Next([&](const db::fb::Statement& st) {
    kcode = TrimCode(st.GetString("KCODE"));
    keihkubu = st.GetString("KEIHKUBU");
  })) {
    if (const int row = finder.ByKcode(kcode); row != 0) run.rows[row].KMKREC.KEIHKUBU = keihkubu;
  }
}

void ReadPriorYears(TCalcRun& run, int carryForward, int dataStartSlots) {
  if (run.dm.AccInfo.KAISINO > 1)
    for (int row = 0; row <= run.highRow; ++row) run.rows[row].KISYUZAN = Money();
  const TRowFinder finder(run);
  for (const std::string& bumon : run.departments) {
    const std::optional<TCalcStatement> statement =
        PriorYearStatement(run.Medical(), run.request, bumon, carryForward, run.jigyou);
    if (!statement) return;
    TCalcQuery query(run.dm, *statement, run.timing);
    query.Execute();
    TKanendoRow r;
    while (query.Next([&](const db::fb::Statement& st) { ReadKanendoRow(st, r); })) {
      // A result whose account is not in the table is collected in the spare row 0.
      TBALANCE& row = run.rows[finder.Find(r.KCODE, r.KGROUP, r.SUBREC)];
      ApplyKanendo(row, r, dataStartSlots, false);
      if (run.Standard())
        if (THOJOUTIWAKE* entry = TRowFinder::FindEntry(row, r.HCODE))
          ApplyKanendo(*entry, r, dataStartSlots, true);
    }
  }
}

void AlignShortPriorYears(TCalcRun& run) {
  const db::TAccInfo& info = run.dm.AccInfo;
  const TFiscalYear year = db::FiscalYearOf(info);
  const Date p1 = PriorYearStart(year);
  const Date p2 = SecondPriorYearStart(year);
  const int secondYear = SlotCountOfMonths(info.SIME, p1, p2);
  const int firstYear = SlotCountOfMonths(info.SIME, info.KISHU, p1);
  const bool alignSecond = secondYear > 0 && secondYear < 16;
  const bool alignFirst = firstYear > 0 && firstYear < 16;
  if (!alignSecond && !alignFirst) return;
  auto align = [&](auto& target) {
    if (alignSecond) AlignYear(target, secondYear, -16);
    if (alignFirst) AlignYear(target, firstYear, 0);
  };
  for (int row = 0; row <= run.highRow; ++row) {
    align(run.rows[row]);
    for (THOJOUTIWAKE& entry : run.rows[row].HOJOUTIWAKE) align(entry);
  }
}

}  // namespace suirei::acc
