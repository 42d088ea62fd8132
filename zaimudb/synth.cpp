/*
 * Builds a synthetic description as a JSON tree, driven by one std::mt19937_64 per call that is
 * seeded from the options. Synthesize checks the counts and lays out accounts: eight fixed ones
 * first, then the rest round robin over the bands. It then adds auxiliary accounts, departments,
 * journal entries dated in an April to March year, balanced prior-year movements and a budget.
 * SynthesizeDataList builds only DATALIST and CHILD_DATALIST rows. Every value comes from the
 * generator in draw order, so inserting, removing or reordering any draw changes everything drawn
 * after it for the same seed.
 */
#include "zaimudb/synth.h"

#include <cstdio>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace suirei::zaimudb {

namespace {

// A band of the general layout's code system: accounts get group codes inside it.
struct Band {
  // Exclusive bounds: the group drawn for an account is from+1 to to-1, so a band needs to - from
  // of at least 2.
  int from, to;  // group codes strictly inside (from, to)
  // Copied to the DAC column; the prior-year movements put the amount on the debit side exactly
  // when dac % 3 == 1.
  int dac;
  // Copied to ZEIKBN; a nonzero value makes the account taxable when entries compute their tax.
  int zeikbn;
  const char* name;
};

// Assets, contra asset, liabilities, equity, sales, cost, expenses, non-operating items.
const Band kBands[] = {
    {1110, 1180, 1, 0, "当座資産"},   {1180, 1280, 1, 0, "棚卸資産"},
    {1280, 1380, 1, 0, "流動資産"},   {1390, 1580, 1, 0, "有形固定資産"},
    {1680, 1780, 1, 0, "投資"},       {1900, 2180, 3, 0, "流動負債"},
    {2180, 2280, 3, 0, "固定負債"},   {3900, 4800, 3, 1, "売上"},
    {5250, 5400, 1, 2, "仕入"},       {5900, 6180, 1, 2, "経費"},
    {6200, 7180, 3, 0, "営業外収益"}, {7180, 7280, 1, 0, "営業外費用"},
};

// Zero-pads to at least four digits, e.g. 7 gives "0007"; larger numbers simply get more digits.
std::string Code(int n) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%04d", n);
  return buf;
}

}  // namespace

Json Synthesize(const SynthOptions& o) {
  if (o.accounts < 20 || o.accounts > 9000)
    throw std::invalid_argument("accounts must be 20 to 9000");
  if (o.auxAccounts < 0 || o.auxAccounts > 100000)
    throw std::invalid_argument("auxiliary accounts must be 0 to 100000");
  if (o.entries < 0 || o.entries > 10000000)
    throw std::invalid_argument("entries must be 0 to 10000000");
  if (o.departments < 0 || o.departments > 99)
    throw std::invalid_argument("departments must be 0 to 99");
  // The only randomness in Synthesize, so equal options and seed repeat the description exactly.
  std::mt19937_64 rng(o.seed);
  // Inclusive on both ends; a fresh distribution per call still draws from the shared rng.
  auto uniform = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };

  // The fixed system accounts first, then the rest spread over the bands.
  struct Account {
    std::string code, name;
    int group, dac, zeikbn;
  };
  std::vector<Account> accounts{
      {"0001", "現金", 1110, 1, 0},           {"0002", "普通預金", 1115, 1, 0},
      {"0003", "仮払消費税", 1365, 1, 0},     {"0004", "仮受消費税", 2175, 3, 0},
      {"0005", "資本金", 3110, 3, 0},         {"0006", "繰越利益剰余金", 3340, 3, 0},
      {"0007", "減価償却累計額", 1490, 2, 0}, {"0008", "売上値引", 4120, 4, 1}};
  // Eight, so generated accounts start at index 8 with code "0009".
  const int fixed = static_cast<int>(accounts.size());
  const int bands = static_cast<int>(std::size(kBands));
  // Account i gets code i+1, so with the default 450 accounts the codes run from "0001" to "0450".
  for (int i = fixed; i < o.accounts; ++i) {
    // Bands cycle by index: i = 8 uses band 0, i = 19 band 11, i = 20 band 0 again.
    const Band& b = kBands[(i - fixed) % bands];
    // For band {1110, 1180} this draws uniform(0, 68), giving a group from 1111 to 1179.
    const int group = b.from + 1 + uniform(0, b.to - b.from - 2);
    accounts.push_back(
        {Code(i + 1), std::string(b.name) + std::to_string(i + 1), group, b.dac, b.zeikbn});
  }

  // Each row follows the column order declared for "accounts" below.
  Json rows = Json::array();
  for (const Account& a : accounts)
    rows.push_back({a.code, a.name, Code(a.group), a.dac, a.zeikbn});
  Json description;
  // Indexing a null Json this way creates the data_sets array with one object.
  Json& ds = description["data_sets"][0];
  ds["rec"] = 1;
  ds["company"] = {{"DATATYPE", 1},
                   {"CODETYPE", 1},
                   {"SHOUGOU", "合成データ株式会社"},
                   {"NENDO", 10},
                   {"KISHU", "2024-04-01"},
                   {"KIMATU", "2025-03-31"},
                   {"SIME", 99},
                   {"KAISINO", 1},
                   {"ZKISHU", "2023-04-01"},
                   {"ZZKISHU", "2022-04-01"}};
  ds["accounts"] = {{"columns", {"KCODE", "KNAME", "GROUPM2", "DAC", "ZEIKBN"}}, {"rows", rows}};
  ds["system_accounts"] = {
      {"現金", "0001"}, {"仮払消費税", "0003"}, {"仮受消費税", "0004"}, {"繰越利益剰余金", "0006"}};

  // Auxiliary accounts on every fourth account of the bands, round robin.
  std::vector<std::vector<std::string>> aux(accounts.size());
  Json auxRows = Json::array();
  std::vector<int> carriers;
  // Carriers start at index 8 and step by 4, so (i - 8) % 12 is always 0, 4 or 8; only bands 0, 4
  // and 8 ever carry auxiliary accounts.
  for (int i = fixed; i < o.accounts; i += 4) carriers.push_back(i);
  // Round robin: the n-th auxiliary account goes to carrier n % carriers.size(), so the counts per
  // carrier differ by at most one.
  for (int n = 0; n < o.auxAccounts && !carriers.empty(); ++n) {
    const int i = carriers[n % carriers.size()];
    // Auxiliary codes are numbered per carrier: its first gets "0001", its second "0002".
    const std::string hcode = Code(static_cast<int>(aux[i].size()) + 1);
    aux[i].push_back(hcode);
    auxRows.push_back({accounts[i].code, hcode, "補助" + hcode});
  }
  ds["aux_accounts"] = {{"columns", {"KCODE", "HCODE", "HNAME"}}, {"rows", auxRows}};

  Json departments = Json::array();
  for (int d = 1; d <= o.departments; ++d)
    departments.push_back({Code(d).substr(2), "部門" + std::to_string(d)});
  if (o.departments > 0)
    ds["departments"] = {{"columns", {"BCODE", "BNAME"}}, {"rows", departments}};

  // Opening: cash and capital, so the books balance.
  ds["opening"] = {{"0001", 500000000}, {"0005", 500000000}};

  // An account without auxiliary accounts always gives its plain code. Otherwise one draw in five
  // gives the plain code and the rest give "code/hcode" with a random hcode. The first draw
  // happens only when aux accounts exist.
  auto ref = [&](int i) {
    if (aux[i].empty() || uniform(0, 4) == 0) return accounts[i].code;
    return accounts[i].code + "/" + aux[i][uniform(0, static_cast<int>(aux[i].size()) - 1)];
  };
  // Days per month counted from April: index 0 is April with 30, index 10 is February with 28.
  const int days[] = {30, 31, 30, 31, 31, 30, 31, 30, 31, 31, 28, 31};
  Json entries = Json::array();
  for (int n = 0; n < o.entries; ++n) {
    // The credit is drawn from one fewer value and shifted past the debit, so the two never
    // coincide, e.g. debit 5 and a draw of 5 give credit 6.
    const int debit = uniform(0, o.accounts - 1);
    int credit = uniform(0, o.accounts - 2);
    if (credit >= debit) ++credit;
    const int month = uniform(0, 11);
    char date[16];
    // Months 0 to 8 fall in 2024 and 9 to 11 in 2025; (month + 3) % 12 + 1 maps 0 to April and 9
    // to January.
    std::snprintf(date, sizeof date, "%04d-%02d-%02d", month < 9 ? 2024 : 2025,
                  (month + 3) % 12 + 1, uniform(1, days[month]));
    // From 1,000 to 2,000,000 in steps of 1,000.
    const std::int64_t amount = static_cast<std::int64_t>(uniform(1, 2000)) * 1000;
    // Tax on the side whose account carries it, when exactly one does.
    const bool dt = accounts[debit].zeikbn > 0, ct = accounts[credit].zeikbn > 0;
    // Tax is amount / 11 only when exactly one side is taxable, e.g. 110,000 gives 10,000; with
    // both or neither taxable it is 0.
    const std::int64_t tax = dt != ct ? amount / 11 : 0;
    Json entry = {date, ref(debit), ref(credit), amount, tax};
    // Only in months 2, 5, 8 and 11, and then with one chance in 20, an entry goes to slot 4, 8,
    // 12 or 16 respectively; otherwise 0. The 1-in-20 draw happens only in those months.
    entry.push_back(month % 3 == 2 && uniform(0, 19) == 0 ? (month / 3) * 4 + 4
                                                          : 0);  // closing slot
    // Empty text when departments are off, so every row still has seven cells.
    entry.push_back(o.departments > 0 ? Code(uniform(1, o.departments)).substr(2) : "");
    entries.push_back(std::move(entry));
  }
  ds["entries"] = {{"columns", {"date", "debit", "credit", "amount", "tax", "slot", "department"}},
                   {"rows", entries}};

  // One prior year and a budget, per account and slot.
  Json movements = Json::array(), budget = Json::object();
  for (int i = fixed; i < o.accounts; ++i) {
    // Slots from 1 to 16 with random steps of 1 to 3, so each account gets between 6 and 16 slots.
    for (int slot = 1; slot <= 16; slot += uniform(1, 3)) {
      const std::int64_t v = static_cast<std::int64_t>(uniform(1, 500)) * 10000;
      // The account gets v on its natural side, and the offsetting row on "0002" takes the other
      // side, so every slot balances.
      movements.push_back({slot, accounts[i].code, accounts[i].dac % 3 == 1 ? v : 0,
                           accounts[i].dac % 3 == 1 ? 0 : v});
      movements.push_back(
          {slot, "0002", accounts[i].dac % 3 == 1 ? 0 : v, accounts[i].dac % 3 == 1 ? v : 0});
    }
    // Only generated accounts with a group of 3900 or above, i.e. the bands from sales on, get a
    // budget; the fixed accounts are never budgeted because the loop starts at fixed.
    if (accounts[i].group >= 3900) {
      Json slots = Json::array();
      // Fifteen slots; s = 4, 8 and 12 are zero, the others 10,000 to 3,000,000.
      for (int s = 1; s <= 15; ++s) slots.push_back(s % 4 == 0 ? 0 : uniform(1, 300) * 10000);
      budget[accounts[i].code] = slots;
    }
  }
  ds["prior_years"] = {
      {{"year", 1},
       {"opening", {{"0001", 400000000}, {"0005", 400000000}}},
       {"movements", {{"columns", {"slot", "account", "debit", "credit"}}, {"rows", movements}}}}};
  ds["budget"] = budget;
  ds["link_settings"] = {"[UG_データ移行]", "IKOUZUMI=1"};
  return description;
}

}  // namespace suirei::zaimudb

namespace suirei::zaimudb {

// Builds only list rows, with no data set behind them. Each non-free REC gets dates, a name and
// versions from the seeded generator.
Json SynthesizeDataList(int dataSets, std::uint64_t seed) {
  if (dataSets < 1 || dataSets > 100000)
    throw std::invalid_argument("list rows: 1 to 100000");
  // Raw draws taken modulo small counts, not distributions, so the output depends only on the
  // generator's sequence.
  std::mt19937_64 random(seed);
  static const char* const kNames[] = {"翠嶺商事", "あおば医院", "Zeta工業", "みどり農園",
                                       "山の手不動産", "O'Neil & 翠嶺"};
  Json rows = Json::array();
  Json children = Json::array();
  for (int rec = 1; rec <= dataSets; ++rec) {
    // One row in ten is free; every 25th named row is a consolidated parent of two members.
    if (rec % 10 == 0) {
      rows.push_back({rec, "", "", 0, nullptr, nullptr, "{SYSDIR}/" + Code(rec), 0, 0, 0, "", 0});
      continue;
    }
    const int year = 2015 + static_cast<int>(random() % 10);
    const int month = 1 + static_cast<int>(random() % 12);
    char kishu[16], kimatu[16];
    std::snprintf(kishu, sizeof kishu, "%04d-%02d-01", year, month);
    // KIMATU is the 28th of the month before KISHU, a year later, e.g. 2019-04-01 gives
    // 2020-03-28; January gives December of the same year.
    std::snprintf(kimatu, sizeof kimatu, "%04d-%02d-28", month == 1 ? year : year + 1,
                  month == 1 ? 12 : month - 1);
    const std::string name =
        std::string(kNames[random() % std::size(kNames)]) + " " + std::to_string(rec);
    // Parents are the multiples of 25 that are not multiples of 10: 25, 75, 125 and so on.
    const int gassan = rec % 25 == 0 ? 1 : 0;
    // Values follow the twelve columns of `list` in order; NENDO is year - 2000 and VER_MAJOR is
    // always 8.
    rows.push_back({rec, name, name + "株式会社", year - 2000, kishu, kimatu,
                    "{SYSDIR}/" + Code(rec), 8, static_cast<int>(random() % 3),
                    static_cast<int>(random() % 5), "C" + Code(rec), gassan});
    if (gassan)
      for (int rowno = 1; rowno <= 2; ++rowno)
        children.push_back({rec, rowno, "支店" + std::to_string(rowno), name + "株式会社",
                            "{SYSDIR}/" + Code(rec) + "/" + Code(rowno)});
  }
  Json list = {{"columns", {"REC", "ENTTEXT", "SHOUGOU", "NENDO", "KISHU", "KIMATU", "PASNAME",
                            "VER_MAJOR", "VER_MINOR1", "VER_MINOR2", "DATACODE", "GASSAN"}},
               {"rows", rows}};
  Json child = {{"columns", {"REC", "ROWNO", "ENTTEXT", "SHOUGOU", "PASNAME"}},
                {"rows", children}};
  return {{"list_rows", {{"DATALIST", list}, {"CHILD_DATALIST", child}}}};
}

}  // namespace suirei::zaimudb
