/*
 * Collects a data set's openings, movements, journal entries and budgets, checks every key against
 * the Chart, and keeps the sums in maps keyed by year, LedgerKey and slot. Each Add method
 * finishes all its checks before it books anything, so a refused item leaves nothing in the
 * totals. Book is the one place that chooses between the current-year map and the prior-year map,
 * using the data-start slot given at construction. The read-only accessors then derive per-account
 * totals, the balance at the data start and the prior openings from those maps.
 */
#include "zaimudb/ledger.h"

#include "zaimudb/description_error.h"

namespace suirei::zaimudb {

int Chart::Sign(const std::string& kcode) const {
  auto it = accounts.find(kcode);
  // An account missing from the chart counts as class 1, so its sign is +1.
  const int dac = it == accounts.end() ? 1 : it->second.dac;
  return dac == 1 || dac == 4 ? 1 : -1;
}

Sums& Sums::operator+=(const Sums& other) {
  kar += other.kar;
  karTax += other.karTax;
  kas += other.kas;
  kasTax += other.kasTax;
  return *this;
}

namespace {
Money Signed(int sign, Money amount) { return sign > 0 ? amount : -amount; }
}  // namespace

Ledger::Ledger(Chart chart, FiscalCalendar year0, int dataStartSlot, FiscalCalendar year1,
               FiscalCalendar year2)
    : chart_(std::move(chart)), years_{year0, year1, year2}, dataStartSlot_(dataStartSlot) {}

// year must be 0, 1 or 2, since it indexes years_.
const FiscalCalendar& Ledger::Calendar(int year) const { return years_[year]; }

void Ledger::CheckAccount(const AccountRef& ref, const std::string& place) const {
  if (!chart_.accounts.count(ref.kcode))
    throw DescriptionError(place, "unknown account \"" + ref.kcode + "\"");
  if (ref.hcode != kBlankCode && !chart_.auxAccounts.count({ref.kcode, ref.hcode}))
    throw DescriptionError(place,
                           "unknown auxiliary account \"" + ref.kcode + "/" + ref.hcode + "\"");
}

void Ledger::CheckKey(const LedgerKey& key, int year, const std::string& place) const {
  // CheckAccount runs first, so the accounts.at call below always finds the account.
  CheckAccount({key.kcode, key.hcode}, place);
  // Accounts no longer in use may carry amounts of earlier years, not of this one.
  if (year == 0 && !chart_.accounts.at(key.kcode).inUse)
    throw DescriptionError(place, "account \"" + key.kcode + "\" is not in use");
  if (!chart_.facilities.count(key.scode))
    throw DescriptionError(place, "unknown facility \"" + key.scode + "\"");
  if (!chart_.departments.count(key.bcode))
    throw DescriptionError(place, "unknown department \"" + key.bcode + "\"");
}

void Ledger::Book(int year, const LedgerKey& key, int slot, const Sums& sums) {
  // With data start slot 4, slots 4 and later of year 0 go to current_. Slots 1 to 3 of year 0 and
  // every slot of years 1 and 2 go to prior_.
  if (year == 0 && slot >= dataStartSlot_)
    current_[{key, slot}] += sums;
  else
    prior_[{year, key, slot}] += sums;
}

void Ledger::AddOpening(int year, const LedgerKey& key, Money amount, const std::string& place) {
  CheckKey(key, year, place);
  // Repeated openings for the same year and key add up; they do not replace each other.
  openings_[{year, key}] += amount;
}

void Ledger::AddMovement(int year, const LedgerKey& key, int slot, const Sums& sums,
                         const std::string& place) {
  CheckKey(key, year, place);
  // Unlike an entry, a movement gives its slot directly; it is not derived from a date.
  FiscalCalendar::CheckSlot(slot, place);
  Book(year, key, slot, sums);
}

void Ledger::AddEntry(int year, const Entry& e) {
  const LedgerKey debit{e.facility, e.debit.kcode, e.debit.hcode, e.debitDept};
  const LedgerKey credit{e.facility, e.credit.kcode, e.credit.hcode, e.creditDept};
  CheckKey(debit, year, e.place + ".debit");
  CheckKey(credit, year, e.place + ".credit");
  // Both sides are checked and the slot is resolved before anything is stored, so a refused entry
  // leaves no journal lines and no sums.
  const int slot = Calendar(year).SlotOf(e.date, e.slot, e.place + ".date");

  Entry::TaxSide side = e.taxSide;
  // When there is tax and no side is named, the side is the one whose account has a nonzero
  // zeikbn, and exactly one of the two accounts must have one. A zero tax never needs a side.
  if (e.tax != Money() && side == Entry::TaxSide::kAuto) {
    const bool d = chart_.accounts.at(e.debit.kcode).zeikbn > 0;
    const bool c = chart_.accounts.at(e.credit.kcode).zeikbn > 0;
    if (d == c)
      throw DescriptionError(e.place + ".tax",
                             d ? "both accounts carry tax: name the tax_side"
                               : "neither account carries tax: name the tax_side");
    side = d ? Entry::TaxSide::kDebit : Entry::TaxSide::kCredit;
  }
  // Amount 1100 with tax 100 on the debit side books debit kar 1000 and karTax 100, and credit kas
  // 1100 with kasTax 0.
  const Money debitTax = side == Entry::TaxSide::kDebit ? e.tax : Money();
  const Money creditTax = side == Entry::TaxSide::kCredit ? e.tax : Money();

  // Only entries that land in current_ are journaled. Earlier months and years reach the sums
  // only.
  const bool stored = year == 0 && slot >= dataStartSlot_;
  if (stored) {
    // Entry numbers count from 1 for each facility and also advance for deleted and corrected
    // entries. Both lines of one entry share the same number.
    int& denno = nextDenno_[e.facility];
    ++denno;
    const int delflg = e.deleted ? 2 : e.corrected ? 1 : 0;
    // Each entry becomes two lines, debit first (TAISHAKU 1). Each line names the other side's
    // account as its counterpart.
    for (int taishaku : {1, 2}) {
      const bool isDebit = taishaku == 1;
      const AccountRef& own = isDebit ? e.debit : e.credit;
      const AccountRef& other = isDebit ? e.credit : e.debit;
      journal_.push_back({e.facility, denno, taishaku, e.date, slot, own.kcode, own.hcode,
                          isDebit ? e.debitDept : e.creditDept, other.kcode, other.hcode, e.memo,
                          e.amount, isDebit ? debitTax : creditTax, delflg, e.place});
    }
    if (!e.deleted && !e.corrected) ++entryCounts_[e.facility];
  }
  // Corrected and deleted entries stop here: they are journaled when they fall in the current
  // range, but never summed.
  if (e.deleted || e.corrected) return;
  Book(year, debit, slot, {e.amount - debitTax, debitTax, Money(), Money()});
  Book(year, credit, slot, {Money(), Money(), e.amount - creditTax, creditTax});
}

void Ledger::AddBudget(const LedgerKey& key, int slot, Money amount, const std::string& place) {
  // Year 1 is passed only to skip the in-use check, which applies to year 0 alone.
  CheckKey(key, 1, place);  // a budget may name an account no longer in use
  // Budget slots are checked here against 1 to 15, not through a fiscal calendar.
  if (slot < 1 || slot > 15) throw DescriptionError(place, "budget slots are 1 to 15");
  budget_[{key, slot}] += amount;
}

std::map<std::tuple<std::string, std::string, int>, Sums> Ledger::CurrentByAccount() const {
  std::map<std::tuple<std::string, std::string, int>, Sums> out;
  // The auxiliary account and department drop out of the key, so their sums merge for each
  // facility, account and slot.
  for (const auto& [at, sums] : current_) out[{at.first.scode, at.first.kcode, at.second}] += sums;
  return out;
}

std::map<LedgerKey, Money> Ledger::BalanceAtDataStart() const {
  std::map<LedgerKey, Money> out;
  for (const auto& [at, amount] : openings_)
    if (at.first == 0) out[at.second] += amount;
  for (const auto& [at, sums] : prior_) {
    const auto& [year, key, slot] = at;
    if (year == 0) out[key] += Signed(chart_.Sign(key.kcode), sums.Net());
  }
  return out;
}

std::map<std::pair<int, LedgerKey>, Money> Ledger::PriorOpenings() const {
  std::map<std::pair<int, LedgerKey>, Money> out;
  for (const auto& [at, amount] : openings_)
    if (at.first > 0 || dataStartSlot_ > 1) out[at] += amount;
  return out;
}

}  // namespace suirei::zaimudb
