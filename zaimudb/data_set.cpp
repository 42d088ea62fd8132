/*
 * Reads one data set of a description from JSON into a DataSet: the company settings, the fiscal
 * calendars of the current and the two prior years, the chart of accounts, and a Ledger filled
 * with openings, movements, entries and budgets. ReadDataSet drives the order: the chart is read
 * and checked completely before the Ledger is built from it, and amounts are added only once the
 * Ledger exists. Members are read by recursion with `member` set, which asks for rowno instead of
 * rec and refuses members of their own. Problems are reported through Fail or DescriptionError
 * with the JSON place of the value.
 */
#include "zaimudb/data_set.h"

#include <cstdio>

#include "acc/closing_dates.h"
#include "acc/fiscal_year.h"
#include "acc/period_slots.h"
#include "text/cp932.h"
#include "text/sjis.h"

namespace suirei::zaimudb {

namespace {

// Only an absent key gives the fallback; a present value goes through Int() as it is.
int IntOr(const JsonPlace& object, std::string_view key, int fallback) {
  auto v = object.Find(key);
  return v ? v->Int() : fallback;
}

std::string TextOr(const JsonPlace& object, std::string_view key, std::string fallback) {
  auto v = object.Find(key);
  return v ? v->Text() : fallback;
}

std::optional<Date> DateOr(const JsonPlace& object, std::string_view key) {
  auto v = object.Find(key);
  // An absent key and an empty string both mean no date, so a description can write "" for an
  // unset date; any other value goes through DateValue.
  if (!v || (v->Value().is_string() && v->Text().empty())) return std::nullopt;
  return v->DateValue();
}

// The entry name of the list: at most 40 CP932 bytes, cut on a character boundary.
std::string ListName(const std::string& name, const std::string& place) {
  try {
    // Converting to CP932 before the cut makes the 40 bytes count CP932 bytes: 20 kanji of two
    // bytes each fill it, where their UTF-8 form would take 60 bytes.
    return text::TrimZenkaku(text::Cp932ToUtf8(text::CutToBytes(text::Utf8ToCp932(name), 40)));
  } catch (const text::ETextConversion& e) {
    // A character with no CP932 form is reported as a description problem at the company's place
    // rather than as a bare conversion error.
    throw DescriptionError(place, std::string("a text cannot be held in CP932: ") + e.what());
  }
}

std::string CodeOrBlank(const std::optional<JsonPlace>& cell) {
  // A missing column and a blank cell both give kBlankCode; any other text must be a valid code.
  return cell ? CodeOf(*cell, true) : kBlankCode;
}

Chart ReadChart(const JsonPlace& ds) {
  // Accounts are read first so that aux_accounts can refuse a KCODE not in the chart; facilities
  // and departments are independent sets, and a repeated code fails at the row that repeats it.
  Chart chart;
  ForEachRow(ds.At("accounts"), [&](const TableRow& row) {
    const std::string kcode = CodeOf(row.At("KCODE"));
    AccountInfo info;
    if (auto v = row.Find("DAC")) info.dac = v->Int();
    // The range check runs whether DAC was given or not, so a missing DAC passes only if the
    // AccountInfo default lies in 1 to 4.
    if (info.dac < 1 || info.dac > 4) row.Fail("DAC must be 1 to 4");
    if (auto v = row.Find("ZEIKBN")) info.zeikbn = v->Int();
    if (auto v = row.Find("USE")) info.inUse = v->Int() > 0;
    // Either GROUPM2 or GROUPM1 satisfies this check; neither value is read here.
    if (!row.Find("GROUPM2") && !row.Find("GROUPM1")) row.Fail("GROUPM2 is missing");
    // emplace leaves an existing entry in place and reports false in .second, which is how a
    // repeated KCODE is caught.
    if (!chart.accounts.emplace(kcode, info).second)
      row.Fail("account \"" + kcode + "\" described twice");
  });
  if (auto aux = ds.Find("aux_accounts")) {
    ForEachRow(*aux, [&](const TableRow& row) {
      const std::string kcode = CodeOf(row.At("KCODE"));
      const std::string hcode = CodeOf(row.At("HCODE"));
      if (!chart.accounts.count(kcode)) row.Fail("unknown account \"" + kcode + "\"");
      // Auxiliary accounts are kept as (KCODE, HCODE) pairs, so the same HCODE may appear under
      // different accounts.
      if (!chart.auxAccounts.insert({kcode, hcode}).second)
        row.Fail("auxiliary account \"" + kcode + "/" + hcode + "\" described twice");
    });
  }
  if (auto facilities = ds.Find("facilities")) {
    ForEachRow(*facilities, [&](const TableRow& row) {
      const std::string scode = CodeOf(row.At("SCODE"));
      if (!chart.facilities.insert(scode).second)
        row.Fail("facility \"" + scode + "\" described twice");
    });
  }
  if (auto departments = ds.Find("departments")) {
    ForEachRow(*departments, [&](const TableRow& row) {
      const std::string bcode = CodeOf(row.At("BCODE"));
      if (!chart.departments.insert(bcode).second)
        row.Fail("department \"" + bcode + "\" described twice");
    });
  }
  return chart;
}

// {"GCODE": ["CODE", ...]} whose members must be in `known`.
void CheckGroups(const JsonPlace& ds, std::string_view key, const std::set<std::string>& known,
                 const char* what) {
  // A missing group table is no error; group codes are only checked for form, while each member
  // must be in `known`.
  auto groups = ds.Find(key);
  if (!groups) return;
  groups->ForEachMember([&](const std::string& gcode, const JsonPlace& members) {
    // A group code is an object key rather than a JSON text, hence CheckCode instead of CodeOf.
    CheckCode(gcode, members.Place());
    members.ForEachElement([&](const JsonPlace& member) {
      const std::string code = CodeOf(member);
      if (!known.count(code)) member.Fail(std::string("unknown ") + what + " \"" + code + "\"");
    });
  });
}

LedgerKey KeyOf(const std::string& account, const std::string& place, std::string scode,
                std::string bcode) {
  // A plain "KCODE" keeps the blank HCODE of AccountRef; the key is built in the order facility,
  // account, auxiliary account, department.
  const AccountRef ref = AccountRefOf(account, place);
  return {std::move(scode), ref.kcode, ref.hcode, std::move(bcode)};
}

void ReadOpening(Ledger& ledger, int year, const JsonPlace& opening) {
  // An object without "columns" maps accounts to amounts for the company as a whole, with blank
  // facility and department; an object with "columns" is a table and falls through to ForEachRow.
  if (opening.Value().is_object() && !opening.Has("columns")) {
    opening.ForEachMember([&](const std::string& account, const JsonPlace& amount) {
      ledger.AddOpening(year, KeyOf(account, amount.Place(), kBlankCode, kBlankCode),
                        amount.Amount(), amount.Place());
    });
    return;
  }
  ForEachRow(opening, [&](const TableRow& row) {
    ledger.AddOpening(year,
                      KeyOf(row.At("account").Text(), row.At("account").Place(),
                            CodeOrBlank(row.Find("facility")), CodeOrBlank(row.Find("department"))),
                      row.At("amount").Amount(), row.Place());
  });
}

Money AmountOr(const TableRow& row, std::string_view column) {
  // A missing column counts as zero, so a movement row may give only its debit or only its credit.
  auto cell = row.Find(column);
  return cell ? cell->Amount() : Money();
}

void ReadMovements(Ledger& ledger, int year, const JsonPlace& movements) {
  ForEachRow(movements, [&](const TableRow& row) {
    const LedgerKey key =
        KeyOf(row.At("account").Text(), row.At("account").Place(),
              CodeOrBlank(row.Find("facility")), CodeOrBlank(row.Find("department")));
    const Sums sums{AmountOr(row, "debit"), AmountOr(row, "debit_tax"), AmountOr(row, "credit"),
                    AmountOr(row, "credit_tax")};
    // The slot column is required, unlike the four amounts.
    ledger.AddMovement(year, key, row.At("slot").Int(), sums, row.Place());
  });
}

void ReadEntries(Ledger& ledger, int year, const JsonPlace& entries) {
  ForEachRow(entries, [&](const TableRow& row) {
    Entry e;
    e.place = row.Place();
    e.date = row.At("date").DateValue();
    if (auto v = row.Find("slot")) e.slot = v->Int();
    e.debit = AccountRefOf(row.At("debit").Text(), row.At("debit").Place());
    e.credit = AccountRefOf(row.At("credit").Text(), row.At("credit").Place());
    e.amount = row.At("amount").Amount();
    e.tax = AmountOr(row, "tax");
    // Tax is compared with the amount by size only, so amount -1000 with tax -100 passes, while
    // amount 1000 with tax 1200 fails.
    auto abs = [](Money m) { return m < Money() ? -m : m; };
    if (abs(e.tax) > abs(e.amount)) row.Fail("the tax is larger than the amount");
    if (auto side = row.Find("tax_side")) {
      // An empty tax_side leaves the Entry's default side; any other text than the two words
      // fails.
      const std::string s = side->Text();
      if (s == "debit")
        e.taxSide = Entry::TaxSide::kDebit;
      else if (s == "credit")
        e.taxSide = Entry::TaxSide::kCredit;
      else if (!s.empty())
        side->Fail("tax_side is \"debit\" or \"credit\"");
    }
    const std::string dept = CodeOrBlank(row.Find("department"));
    // department sets both sides, and debit_department or credit_department, when present,
    // replaces it for that side only, so the two sides can carry different departments.
    e.debitDept = row.Find("debit_department") ? CodeOrBlank(row.Find("debit_department")) : dept;
    e.creditDept =
        row.Find("credit_department") ? CodeOrBlank(row.Find("credit_department")) : dept;
    e.facility = CodeOrBlank(row.Find("facility"));
    if (auto memo = row.Find("memo")) e.memo = memo->Text();
    // A flag may be a JSON boolean or a number, nonzero meaning true; a missing column is false.
    const auto flag = [&](std::string_view column) {
      const auto cell = row.Find(column);
      if (!cell) return false;
      return cell->Value().is_boolean() ? cell->Value().get<bool>() : cell->Int() != 0;
    };
    e.corrected = flag("corrected");
    e.deleted = flag("deleted");
    ledger.AddEntry(year, e);
  });
}

void ReadBudget(Ledger& ledger, const JsonPlace& budget) {
  // Element i of a slots array goes to slot i + 1, so [100, 200] sets slots 1 and 2; like the
  // opening, the budget is either an object keyed by account or a table with a "slots" column.
  auto add = [&](const LedgerKey& key, const JsonPlace& slots) {
    if (slots.Size() > 15) slots.Fail("a budget has at most 15 slots");
    for (std::size_t i = 0; i < slots.Size(); ++i) {
      const JsonPlace amount = slots.At(i);
      ledger.AddBudget(key, static_cast<int>(i) + 1, amount.Amount(), amount.Place());
    }
  };
  if (budget.Value().is_object() && !budget.Has("columns")) {
    budget.ForEachMember([&](const std::string& account, const JsonPlace& slots) {
      add(KeyOf(account, slots.Place(), kBlankCode, kBlankCode), slots);
    });
    return;
  }
  ForEachRow(budget, [&](const TableRow& row) {
    add(KeyOf(row.At("account").Text(), row.At("account").Place(),
              CodeOrBlank(row.Find("facility")), CodeOrBlank(row.Find("department"))),
        row.At("slots"));
  });
}

void CheckOverviewItems(const Ledger& ledger, const JsonPlace& items) {
  // Only checks, nothing is stored: item keys under "main" and "monthly" must be three digits, and
  // each account reference is passed to Ledger::CheckAccount.
  for (const char* block : {"main", "monthly"}) {
    auto entries = items.Find(block);
    if (!entries) continue;
    entries->ForEachMember([&](const std::string& item, const JsonPlace& accounts) {
      // "010" passes, while "10" or "01a" fails.
      if (item.size() != 3 || item.find_first_not_of("0123456789") != std::string::npos)
        accounts.Fail("item numbers are three digits (\"010\")");
      accounts.ForEachElement([&](const JsonPlace& account) {
        ledger.CheckAccount(AccountRefOf(account.Text(), account.Place()), account.Place());
      });
    });
  }
}

}  // namespace

std::string DataSet::TotalLinesKind() const {
  // dataType 3 with codeType 1 gives "medical"; dataType 2 gives "individual_fudousan" with
  // codeType 2 and "individual" otherwise; any other combination, dataType 3 with another codeType
  // included, gives "corporation".
  if (dataType == 3 && codeType == 1) return "medical";
  if (dataType == 2) return codeType == 2 ? "individual_fudousan" : "individual";
  return "corporation";
}

std::string DataSet::VersionText() const {
  char buf[48];
  // For version 3, 1, 12 this gives "3.1.12"; EditionText below gives "3.1" from the same numbers.
  std::snprintf(buf, sizeof buf, "%d.%d.%d", version[0], version[1], version[2]);
  return buf;
}

std::string DataSet::EditionText() const {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%d.%d", version[0], version[1]);
  return buf;
}

DataSet ReadDataSet(const JsonPlace& node, int groupId, bool member) {
  DataSet ds(node);
  ds.groupId = groupId;
  // A member is known by its rowno and gets its rec from the parent once read; a top-level data
  // set must give rec.
  if (member)
    ds.rowno = node.At("rowno").Int();
  else
    ds.rec = node.At("rec").Int();
  if ((member ? ds.rowno : ds.rec) < 1 || (member ? ds.rowno : ds.rec) > 9999)
    node.Fail(member ? "rowno must be 1 to 9999" : "rec must be 1 to 9999");

  const JsonPlace company = node.At("company");
  // Company fields missing from the description take these defaults; KISHU and KIMATU have none
  // and must be given.
  ds.dataType = IntOr(company, "DATATYPE", 1);
  ds.codeType = IntOr(company, "CODETYPE", 1);
  ds.shougou = TextOr(company, "SHOUGOU", "");
  ds.kana = TextOr(company, "SKANA", "");
  ds.scode1 = TextOr(company, "SCODE1", "");
  ds.nendo = IntOr(company, "NENDO", 1);
  ds.sime = IntOr(company, "SIME", 99);
  ds.kaisino = IntOr(company, "KAISINO", 1);
  ds.tantou = IntOr(company, "TANTOU", 0);
  ds.dataLock = IntOr(company, "DATALOCK", 0);
  ds.kishu = company.At("KISHU").DateValue();
  ds.kimatu = company.At("KIMATU").DateValue();
  ds.zkishu = DateOr(company, "ZKISHU");
  ds.zzkishu = DateOr(company, "ZZKISHU");
  if (!acc::IsValidClosingDay(ds.sime)) company.At("SIME").Fail("SIME must be 1 to 28 or 99");

  const FiscalCalendar year0(ds.kishu, ds.kimatu, ds.sime, company.Place());
  // KAISINO is a month number of the current fiscal year, so in a twelve-month year it runs 1 to
  // 12.
  if (ds.kaisino < 1 || ds.kaisino > year0.Months())
    company.At("KAISINO").Fail("KAISINO must be a month of the fiscal year");
  const auto kaisi = DateOr(company, "KAISI");
  // Without KAISI the data start is the first day of fiscal month KAISINO; a given KAISI must fall
  // in that same month.
  ds.kaisi = kaisi ? *kaisi : year0.MonthStart(ds.kaisino);
  if (year0.MonthOf(ds.kaisi) != ds.kaisino)
    company.At("KAISI").Fail("KAISI must lie in fiscal month KAISINO");
  // MonthIndexToSlot takes a zero-based month index, hence KAISINO - 1.
  const int dataStartSlot = acc::MonthIndexToSlot(ds.kaisino - 1);

  TFiscalYear fy;
  fy.KISHU = ds.kishu;
  fy.KIMATU = ds.kimatu;
  fy.SIME = ds.sime;
  // An unset ZKISHU or ZZKISHU goes into the fiscal year as kZeroDate, and PriorYearStart and
  // SecondPriorYearStart work out the starts from fy.
  fy.zKISHU = ds.zkishu.value_or(kZeroDate);
  fy.zzKISHU = ds.zzkishu.value_or(kZeroDate);
  const Date prior1 = PriorYearStart(fy);
  const Date prior2 = SecondPriorYearStart(fy);
  // Each prior year ends the day before the following year starts: year1 runs from prior1 to the
  // day before KISHU, year2 from prior2 to the day before prior1; the places name ZKISHU and
  // ZZKISHU so an error points at the setting behind that year.
  const FiscalCalendar year1(prior1, acc::AddDays(-1, ds.kishu), ds.sime,
                             company.Place() + ".ZKISHU");
  const FiscalCalendar year2(prior2, acc::AddDays(-1, prior1), ds.sime,
                             company.Place() + ".ZZKISHU");

  if (auto version = node.Find("data_version")) {
    const std::string text = version->Text();
    // All three numbers must be read, so "3.1" fails.
    if (std::sscanf(text.c_str(), "%d.%d.%d", &ds.version[0], &ds.version[1], &ds.version[2]) != 3)
      version->Fail("expected \"MAJOR.MINOR1.MINOR2\"");
  }

  Chart chart = ReadChart(node);
  CheckGroups(node, "facility_groups", chart.facilities, "facility");
  CheckGroups(node, "department_groups", chart.departments, "department");
  // facility_departments is checked twice: its member lists must hold known departments here, and
  // its keys must be known facilities below.
  CheckGroups(node, "facility_departments", chart.departments, "department");
  if (auto fd = node.Find("facility_departments"))
    fd->ForEachMember([&](const std::string& scode, const JsonPlace& at) {
      if (!chart.facilities.count(scode)) at.Fail("unknown facility \"" + scode + "\"");
    });
  // SITEN and BUMON default to 1 when more than one facility or department is described and to 0
  // otherwise, so a chart with two facilities gets SITEN 1.
  ds.siten = IntOr(company, "SITEN", chart.facilities.size() > 1 ? 1 : 0);
  ds.bumon = IntOr(company, "BUMON", chart.departments.size() > 1 ? 1 : 0);

  // The Ledger takes over the chart, so chart must not be used after this move.
  ds.ledger = std::make_unique<Ledger>(std::move(chart), year0, dataStartSlot, year1, year2);
  Ledger& ledger = *ds.ledger;
  // Current-year data is year 0; prior_years adds years 1 and 2 to the same Ledger, and the budget
  // carries no year.
  if (auto v = node.Find("opening")) ReadOpening(ledger, 0, *v);
  if (auto v = node.Find("movements")) ReadMovements(ledger, 0, *v);
  if (auto v = node.Find("entries")) ReadEntries(ledger, 0, *v);
  if (auto priors = node.Find("prior_years")) {
    priors->ForEachElement([&](const JsonPlace& prior) {
      const int year = prior.At("year").Int();
      if (year != 1 && year != 2)
        prior.At("year").Fail(
            "year is 1 or 2 (the months before the data start are entries of the current year)");
      if (auto v = prior.Find("opening")) ReadOpening(ledger, year, *v);
      if (auto v = prior.Find("movements")) ReadMovements(ledger, year, *v);
      if (auto v = prior.Find("entries")) ReadEntries(ledger, year, *v);
    });
  }
  if (auto v = node.Find("budget")) ReadBudget(ledger, *v);
  if (auto v = node.Find("overview_items")) CheckOverviewItems(ledger, *v);
  if (auto accounts = node.Find("system_accounts"))
    accounts->ForEachMember([&](const std::string&, const JsonPlace& code) {
      // The keys of system_accounts are not read; each value must be a plain account code, since
      // CodeOf refuses a slash.
      ledger.CheckAccount({CodeOf(code)}, code.Place());
    });

  std::string name = ds.shougou;
  // The list name comes from list.ENTTEXT, else company.ENTTEXT, else SHOUGOU.
  if (auto list = node.Find("list"); list && list->Has("ENTTEXT"))
    name = list->At("ENTTEXT").Text();
  else if (company.Has("ENTTEXT"))
    name = company.At("ENTTEXT").Text();
  ds.entText = ListName(name, company.Place());

  if (auto members = node.Find("members")) {
    // Members only come from a top-level data set, so the recursion is at most one level deep.
    if (member) members->Fail("a member has no members of its own");
    std::set<int> rownos;
    members->ForEachElement([&](const JsonPlace& m) {
      // Each member shares the parent's groupId and rec; its rowno must be unique among the
      // parent's members, so a second member with rowno 1 fails.
      ds.members.push_back(ReadDataSet(m, groupId, true));
      ds.members.back().rec = ds.rec;
      if (!rownos.insert(ds.members.back().rowno).second) m.At("rowno").Fail("rowno used twice");
    });
  }
  return ds;
}

}  // namespace suirei::zaimudb
