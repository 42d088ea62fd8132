/*
 * Explains why an assigned account entered no figure. It looks up the account, and the auxiliary
 * account when one is given, in the master tables within one transaction. It then tests the causes
 * in a fixed order and reports the first that applies.
 */
#include "link/unsummed_reason.h"

#include "db/fb/statement.h"
#include "db/fb/transaction_scope.h"
#include "db/module/data_module.h"

namespace suirei::link {
namespace {

// The memo accounts' group, which the computation leaves out by rule.
constexpr const char* kMemoGroup = "9900";

struct TAccountFacts {
  bool found = false;
  std::string group;
  int use = 0;
  bool auxFound = false;
};

TAccountFacts ReadFacts(db::TDM& dm, const std::string& kcode, const std::string& hcode) {
  TAccountFacts facts;
  db::fb::TransactionScope scope(dm.IBTransactionDAT);
  db::fb::Statement account(dm.IBTransactionDAT,
                            "SELECT GROUPM1, USE FROM KAMOKUMST WHERE KCODE=:KCODE");
  account.Set("KCODE", kcode);
  account.Execute();
  if (account.Fetch()) {
    facts.found = true;
    facts.group = account.GetString("GROUPM1");
    facts.use = account.GetInt("USE");
  }
  account.Close();
  // The auxiliary lookup runs only for an existing account with a nonempty code; in every other
  // case auxFound stays false.
  if (facts.found && !hcode.empty()) {
    db::fb::Statement aux(dm.IBTransactionDAT,
                          "SELECT 1 AS FOUND FROM HOJOMST WHERE KCODE=:KCODE AND HCODE=:HCODE");
    aux.Set("KCODE", kcode);
    aux.Set("HCODE", hcode);
    aux.Execute();
    facts.auxFound = aux.Fetch();
    aux.Close();
  }
  scope.Commit();
  return facts;
}

std::string Trimmed(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

}  // namespace

std::string UnsummedReason(db::TDM& dm, const std::string& kcode, const std::string& hcode) {
  // Trailing spaces are cut, so the whole-account marker " " becomes empty and the auxiliary test
  // is skipped.
  const std::string aux = Trimmed(hcode);
  TAccountFacts facts;
  try {
    facts = ReadFacts(dm, kcode, aux);
  } catch (const std::exception&) {
    return "科目を確認できないため集計されていません";
  }
  if (!facts.found) return "科目が存在しないため集計されていません";
  if (Trimmed(facts.group) == kMemoGroup) return "備忘科目（グループ 9900）のため集計されていません";
  if (facts.use <= 0) return "使用しない科目のため集計されていません";
  if (!aux.empty() && !facts.auxFound) return "補助科目が存在しないため集計されていません";
  // When every test passes, the reason given is that the account is not in the summary table.
  return "集計表にない科目のため集計されていません";
}

}  // namespace suirei::link
