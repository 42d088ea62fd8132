// The company record of the open data set (AccInfo) and the data version.
#include <optional>
#include <variant>

#include "db/errors/err_fb_access.h"
#include "db/fb/fb_error.h"
#include "db/fb/statement.h"
#include "db/fb/transaction_scope.h"
#include "db/module/acc_fiscal_year.h"
#include "db/module/data_module.h"
#include "db/settings/settings_registry.h"

namespace suirei::db {
namespace {

const std::string kAccInfoMessage = "基本情報の取得に失敗しました。\r";

// An empty optional from GetDate becomes kZeroDate, so no date field of AccInfo stays unset.
Date DateOf(const fb::Statement& row, const char* column) {
  return row.GetDate(column).value_or(kZeroDate);
}

// Currency held as a whole number, rounded half away from zero.
std::int64_t Rounded(Money amount) {
  // Integer division truncates toward zero, so half a unit is added to positive amounts and
  // subtracted from negative ones. With a kUnitsPerYen of 100, say, raw 250 gives (250+50)/100 =
  // 3, raw -250 gives (-250-50)/100 = -3, and raw 249 gives 2.
  const std::int64_t raw = amount.Raw();
  const std::int64_t half = Money::kUnitsPerYen / 2;
  return (raw >= 0 ? raw + half : raw - half) / Money::kUnitsPerYen;
}

// Each Reg helper answers its fallback (0, kZeroDate or empty text) when the variant holds a
// different alternative, so a value of the wrong type reads as unset instead of throwing.
int RegInteger(const TRegValue& value) {
  const auto* number = std::get_if<std::int64_t>(&value);
  return number ? static_cast<int>(*number) : 0;
}

Date RegDate(const TRegValue& value) {
  const auto* date = std::get_if<Date>(&value);
  return date ? *date : kZeroDate;
}

std::string RegText(const TRegValue& value) {
  const auto* text = std::get_if<std::string>(&value);
  return text ? *text : std::string();
}

Date DayBefore(const Date& date) {
  // The zero date stays zero rather than becoming the day before it, so an unset start leaves the
  // derived end unset too.
  return IsZeroDate(date) ? kZeroDate : Date(std::chrono::sys_days(date) - std::chrono::days(1));
}

}  // namespace

// AccInfo is reset before reading. A failure part-way leaves the reset values plus whatever was
// read before the throw, and the result is false.
bool TDM::fnGetAccInfo() {
  AccInfo = TAccInfo{};
  std::optional<fb::TransactionScope> scope;
  bool loaded = false;
  try {
    // The scope is made inside the try, so a failure to start it is reported as well. The optional
    // then stays empty and the commit below is skipped.
    scope.emplace(IBTransactionDAT);
    ReadAccDef1();
    // These two throw for data the program cannot handle, which ends the load here with the report
    // below.
    AccInfo.DATATYPE_NAME = GetDataTypeName(AccInfo.DATATYPE);
    AccInfo.CODETYPE_NAME = GetCodeTypeName(AccInfo.DATATYPE, AccInfo.CODETYPE, false);
    AccInfo.TotalName5880 = fnGetAccTotalName("5880", "PLUSNAME");
    AccInfo.TotalName5580 = fnGetAccTotalName("5580", "PLUSNAME");
    AccInfo.TotalName5680 = fnGetAccTotalName("5680", "PLUSNAME");
    AccInfo.TotalName5780 = fnGetAccTotalName("5780", "PLUSNAME");
    AccInfo.TotalName5688 = fnGetAccTotalName("5688", "PLUSNAME");
    // The computation tables take the layout from this flag.
    AccInfo.IryouLayout = IsIryouLayout();
    // ReadSystemAccounts branches on DATATYPE and CODETYPE, and GetUserCode uses FUMEI_KCODE, so
    // both must come after ReadAccDef1.
    ReadSystemAccounts();
    AccInfo.FUMEI_USERCODE = GetUserCode(AccInfo.FUMEI_KCODE);
    ReadTusinId();

    const TFiscalYear year = FiscalYearOf(AccInfo);
    AccInfo.ZenKISHU = PriorYearStart(year);
    // Each prior-year end is the day before the later start: ZenKIMATU comes from KISHU, and
    // ZenZenKIMATU from the ZenKISHU set just above, so this order must hold. A KISHU on the first
    // of a month gives a ZenKIMATU on the last day of the month before.
    AccInfo.ZenKIMATU = DayBefore(AccInfo.KISHU);
    AccInfo.ZenZenKISHU = SecondPriorYearStart(year);
    AccInfo.ZenZenKIMATU = DayBefore(AccInfo.ZenKISHU);

    ReadAccRegSettings();
    ReadDataVersion();
    loaded = true;
  } catch (const std::exception& e) {
    Report(e, "TDM.fnGetAccInfo", kAccInfoMessage, true);
  }
  // It only read: its transaction ends by a commit even after a failure.
  if (scope) {
    try {
      // A commit that throws is answered by a rollback and is not reported; the result still
      // reflects only whether the reading succeeded.
      scope->Commit();
    } catch (const std::exception&) {
      scope->Rollback();
    }
  }
  return loaded;
}

void TDM::ReadAccDef1() {
  fb::Statement row(IBTransactionDAT, "SELECT * FROM ACCDEF1");
  row.Execute();
  // An ACCDEF1 without a row is an error, not an empty record: the throw reaches fnGetAccInfo's
  // catch.
  if (!row.Fetch()) throw std::runtime_error("基本設定(ACCDEF1)のレコードが見つかりませんでした。");
  TAccInfo& a = AccInfo;
  a.GROUPID = row.GetInt("GROUPID");
  a.ENTTEXT = row.GetString("ENTTEXT");
  a.SERIAL = row.GetName("SERIAL");
  a.TANTOU = row.GetInt("TANTOU");
  a.GYOUSHU = row.GetInt("GYOUSHU");
  a.DATATYPE = row.GetInt("DATATYPE");
  a.CODETYPE = row.GetInt("CODETYPE");
  a.SCODE1 = row.GetName("SCODE1");
  a.SCODE2 = row.GetName("SCODE2");
  a.SKANA = row.GetName("SKANA");
  a.SHOUGOU = row.GetName("SHOUGOU");
  a.POST = row.GetName("POST");
  a.ADD1 = row.GetName("ADD1");
  a.ADD2 = row.GetName("ADD2");
  a.TEL = row.GetName("TEL");
  a.MAIL = row.GetName("MAIL");
  a.AO_ADD1 = row.GetName("AO_ADD1");
  a.AO_ADD2 = row.GetName("AO_ADD2");
  a.AO_KANA = row.GetName("AO_KANA");
  a.AO_SIMEI = row.GetName("AO_SIMEI");
  a.AO_GYOUSHU = row.GetName("AO_GYOUSHU");
  a.AO_YAGO = row.GetName("AO_YAGO");
  a.AO_KANYU = row.GetName("AO_KANYU");
  a.AO_TEL = row.GetName("AO_TEL");
  a.AO_SHOKUGYO1 = row.GetName("AO_SHOKUGYO1");
  a.AO_SHOKUGYO2 = row.GetName("AO_SHOKUGYO2");
  a.zzKISHU = DateOf(row, "ZZKISHU");
  a.zKISHU = DateOf(row, "ZKISHU");
  a.NENDO = row.GetInt("NENDO");
  a.KISHU = DateOf(row, "KISHU");
  a.KIMATU = DateOf(row, "KIMATU");
  a.KAISI = DateOf(row, "KAISI");
  a.SIME = row.GetInt("SIME");
  a.KAISINO = row.GetInt("KAISINO");
  a.GENGOU_FLG = row.GetInt("GENGOU_FLG");
  a.GENGOU_HOSEI = row.GetInt("GENGOU_HOSEI");
  a.GENGOU_NAME = row.GetName("GENGOU_NAME");
  a.YAKUMEI1 = row.GetName("YAKUMEI1");
  a.YAKUMEI2 = row.GetName("YAKUMEI2");
  a.YAKUMEI3 = row.GetName("YAKUMEI3");
  for (int i = 0; i < 5; ++i) {
    const std::string n = std::to_string(i + 1);
    a.OLD_TAX_RATE[i] = Rounded(row.GetMoney("OLD_TAX_RATE" + n));
    a.NEW_TAX_RATE[i] = Rounded(row.GetMoney("NEW_TAX_RATE" + n));
    a.CHG_DAYS[i] = row.GetDate("CHG_DAYS" + n).value_or(kZeroDate);
  }
  a.KANSA_FIXDATE = DateOf(row, "KANSA_FIXDATE");
  a.KANSA_DATE = DateOf(row, "KANSA_DATE");
  a.CALCU = row.GetInt("CALCU");
  a.TAXU_HASUU = row.GetInt("TAXU_HASUU");
  a.TAXH_HASUU = row.GetInt("TAXH_HASUU");
  a.TAXDEFUH = row.GetInt("TAXDEFUH");
  a.TAXKANNI = row.GetInt("TAXKANNI");
  a.TAXJIGYOU = row.GetInt("TAXJIGYOU");
  a.GENKAPRINT = row.GetInt("GENKAPRINT");
  a.KANSA_LOCK = row.GetInt("KANSA_LOCK");
  a.TEGATADICSW = row.GetInt("TEGATADICSW");
  // Columns that older databases lack are read only where the catalogue has them.
  auto optionalInt = [&](const char* column, int fallback) {
    return fnExistence_Field("ACCDEF1", column) ? row.GetInt(column) : fallback;
  };
  auto optionalText = [&](const char* column) {
    return fnExistence_Field("ACCDEF1", column) ? row.GetString(column) : std::string();
  };
  a.KESSAN_KIKAN = optionalInt("KESSAN_KIKAN", 0);
  a.CASHFLOW_KIKAN1 = optionalInt("CASHFLOW_KIKAN1", 0);
  a.CASHFLOW_KIKAN2 = optionalInt("CASHFLOW_KIKAN2", 0);
  a.CASHFLOWSW = row.GetInt("CASHFLOWSW");
  a.SDAI_HASUU1 = row.GetInt("SDAI_HASUU1");
  a.SDAI_HASUU2 = row.GetInt("SDAI_HASUU2");
  a.SDAI_HASUU3 = optionalInt("SDAI_HASUU3", 0);
  a.CONVERT = row.GetInt("CONVERT");
  a.SHOUHYOU = row.GetInt("SHOUHYOU");
  a.SITEN = row.GetInt("SITEN");
  a.BUMON = row.GetInt("BUMON");
  a.DATALOCK = row.GetInt("DATALOCK");
  a.FUMEI_KCODE = row.GetString("FUMEI_KCODE");
  a.GENKA_USE = row.GetInt("GENKA_USE");
  for (int i = 0; i < 5; ++i)
    a.GENKA_HWORD[i] = row.GetString("GENKA_HWORD" + std::to_string(i + 1));
  // Only the sixth heading is optional; the first five are read unconditionally.
  a.GENKA_HWORD[5] = optionalText("GENKA_HWORD6");
  a.PASWORD = row.GetString("PASWORD");
  a.WEB_HOLDER = optionalText("WEB_HOLDER");
  // The fallback is TAXDEFUH, read earlier from the same row, so when KURIKOSI1 or KURIKOSI2 is
  // absent it takes that value.
  a.KURIKOSI1 = optionalInt("KURIKOSI1", a.TAXDEFUH);
  a.KURIKOSI2 = optionalInt("KURIKOSI2", a.TAXDEFUH);
  row.Close();
}

void TDM::ReadSystemAccounts() {
  TAccInfo& a = AccInfo;
  auto take = [&](const char* name, TSystemKamoku& slot) {
    SetSystemCode(name, slot.KCODE, slot.USERCODE);
  };
  take("現金", a.GENKIN);
  take("仮払消費税", a.KARIBARAI_TAX);
  take("仮受消費税", a.KARIUKE_TAX);
  take("繰越利益剰余金", a.KURIKOSI_RIEKI);
  take("諸口", a.SYOKUCHI);
  // Further accounts depend on the data type: type 1 and type 2 each add three, and type 3 adds
  // payroll accounts only with CODETYPE 1. Any other combination keeps just the five common ones.
  if (a.DATATYPE == 1) {
    take("受取手形", a.UKETORI_TEGATA);
    take("割引手形", a.WARIBIKI_TEGATA);
    take("裏書手形", a.URAGAKI_TEGATA);
  } else if (a.DATATYPE == 2) {
    take("事業主貸", a.JIGYOUNUSI_KASI);
    take("事業主借", a.JIGYOUNUSI_KARI);
    take("元入金", a.MOTOIREKIN);
  } else if (a.DATATYPE == 3 && a.CODETYPE == 1) {
    take("給料", a.KYUURYOU);
    take("賞与", a.SYOUYO);
    take("賞与引当金繰入額", a.SYOUYO_HIKIATE);
    take("退職給付費用", a.TAISYOKU_KYUUHU);
    // In this branch KURIKOSI_RIEKI is looked up again under another account name, replacing the
    // code taken above.
    take("前期繰越利益", a.KURIKOSI_RIEKI);
  }
}

void TDM::ReadTusinId() {
  if (!fnExistence_Table("TUSIN_ID")) return;
  fb::Statement rows(IBTransactionDAT, "SELECT REC,HOLDER,PASWORD FROM TUSIN_ID ORDER BY REC");
  rows.Execute();
  while (rows.Fetch())
    AccInfo.TUSIN_ID.push_back(
        {rows.GetInt("REC"), rows.GetString("HOLDER"), rows.GetString("PASWORD")});
}

void TDM::ReadAccRegSettings() {
  TAccInfo& a = AccInfo;
  const std::string kihon = "基本設定";
  auto integer = [&](const char* item) {
    return RegInteger(GetAccReg(*this, kihon, item, "整数", "0"));
  };
  a.KakoMeisaiTorikomi = integer("過去明細取り込み");
  // Only this item has its failure absorbed as 0; a failure of any other item propagates to
  // fnGetAccInfo and fails the whole load.
  try {
    a.GassanDataKubun = integer("合算データ区分");
  } catch (const std::exception&) {
    a.GassanDataKubun = 0;
  }
  a.GassanDataSuu = integer("合算データ数");
  integer("一括税抜処理");
  a.IkkatuZeinuki = 0;  // read for the product's sake; this program never applies it
  a.KamokuCodeKeta = integer("科目コード桁数");
  a.HojoCodeKeta = integer("補助コード桁数");
  a.BumonCodeKeta = integer("部門コード桁数");
  a.PrintKikanUse = integer("印刷用期間使用区分");
  a.KobetuGenkaUse = integer("個別原価使用区分");
  a.KobetuGenkaCodeKeta = integer("個別原価コード桁数");
  // Any answer that is not a Date alternative leaves the period bound at kZeroDate.
  a.PrintKikanStart = RegDate(GetAccReg(*this, kihon, "印刷用期間（期首）", "日付", "0"));
  a.PrintKikanEnd = RegDate(GetAccReg(*this, kihon, "印刷用期間（期末）", "日付", "0"));
  a.KobetuGenkaName = RegText(GetAccReg(*this, kihon, "個別原価別名", "文字", "個別原価"));
  const std::string genka = "減価償却設定";
  a.Teiritu250Keika = RegInteger(GetAccReg(*this, genka, "250%定率法で償却する経過措置", "整数", "0"));
  a.Teiritu200Keika = RegInteger(GetAccReg(*this, genka, "200%定率法で償却する経過措置", "整数", "0"));
}

void TDM::ReadDataVersion() {
  // Sorting all three parts descending makes the first row the highest version. With no rows, the
  // version fields keep their reset values.
  fb::Statement version(IBTransactionDAT,
                        "SELECT MAJOR,MINOR1,MINOR2 FROM ACCVERSION "
                        "ORDER BY MAJOR DESC,MINOR1 DESC,MINOR2 DESC");
  version.Execute();
  if (version.Fetch()) {
    AccInfo.VER_MAJOR = version.GetInt("MAJOR");
    AccInfo.VER_MINOR1 = version.GetInt("MINOR1");
    AccInfo.VER_MINOR2 = version.GetInt("MINOR2");
    version.Close();
  }
}

// Answers "0.0.0" when REC=1 is absent or on any error. Otherwise the parts are joined by dots
// without padding: MAJOR 3, MINOR1 1 and MINOR2 12 give "3.1.12".
std::string TDM::fnGetDataBaseVer() {
  std::string text = "0.0.0";
  try {
    // The version is read in a fresh transaction of its own.
    if (IBTransactionDAT.IsActive()) IBTransactionDAT.Commit();
    IBTransactionDAT.Start();
    fb::Statement version(IBTransactionDAT,
                          "SELECT MAJOR,MINOR1,MINOR2 FROM ACCVERSION WHERE REC=1");
    version.Execute();
    if (version.Fetch()) {
      text = std::to_string(version.GetInt("MAJOR")) + "." +
             std::to_string(version.GetInt("MINOR1")) + "." +
             std::to_string(version.GetInt("MINOR2"));
      version.Close();
    }
    IBTransactionDAT.Commit();
  } catch (const std::exception& e) {
    if (IBTransactionDAT.IsActive()) IBTransactionDAT.RollbackQuietly();
    Report(e, "TDM.fnGetDataBaseVer", "データベースのバージョンの取得に失敗しました。", true);
  }
  return text;
}

}  // namespace suirei::db
