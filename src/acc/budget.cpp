// The budget of slots 1 to 15, by account and auxiliary account.

#include <array>
#include <string>

#include "acc/calc_run.h"
#include "acc/calc_text.h"
#include "acc/row_finder.h"

namespace suirei::acc {
namespace {

constexpr int kBudgetSlots = 15;
// Entry 0 is empty so that slot k reads column YOSANkk at the same index; only 1 to 15 are read.
constexpr std::array<const char*, 16> kYosan = {
    "",        "YOSAN01", "YOSAN02", "YOSAN03", "YOSAN04", "YOSAN05", "YOSAN06", "YOSAN07",
    "YOSAN08", "YOSAN09", "YOSAN10", "YOSAN11", "YOSAN12", "YOSAN13", "YOSAN14", "YOSAN15"};

struct TYosanRow {
  std::string KCODE, HCODE, KGROUP;
  int SUBREC = 0;
  std::array<Money, 16> YOSAN{};  // slots 1 to 15
};

template <class Target>
void AddBudget(Target& t, const TYosanRow& r) {
  // Adds rather than assigns, so budget rows from several departments that land on one row are
  // summed.
  for (int k = 1; k <= kBudgetSlots; ++k) t.YOSAN[k] += r.YOSAN[k];
}

}  // namespace

void ReadBudget(TCalcRun& run) {
  const TRowFinder finder(run);
  for (const std::string& bumon : run.departments) {
    const std::optional<TCalcStatement> statement =
        BudgetStatement(run.Medical(), run.request, bumon, run.jigyou);
    // Returns from the whole function, so departments after one that yields no statement are not
    // read.
    if (!statement) return;
    TCalcQuery query(run.dm, *statement, run.timing);
    query.Execute();
    // Reused for every fetched row; the callback overwrites each field, so nothing carries over
    // from the previous row.
    TYosanRow r;
    while (query.Next([&](const db::fb::Statement& st) {
      r.KCODE = TrimCode(st.GetString("KCODE"));
      r.HCODE = st.GetString("HCODE");
      r.KGROUP = TrimCode(st.GetString("KGROUP"));
      r.SUBREC = st.GetInt("SUBREC");
      for (int k = 1; k <= kBudgetSlots; ++k) r.YOSAN[k] = st.GetMoney(kYosan[k]);
    })) {
      TBALANCE& row = run.rows[finder.Find(r.KCODE, r.KGROUP, r.SUBREC)];
      AddBudget(row, r);
      // Only in the standard layout is the budget also added to the auxiliary entry with a
      // matching HCODE, and only when FindEntry finds one.
      if (run.Standard())
        if (THOJOUTIWAKE* entry = TRowFinder::FindEntry(row, r.HCODE)) AddBudget(*entry, r);
    }
  }
}

}  // namespace suirei::acc
