#pragma once
// The company record of the open data set (`AccInfo`): every column of ACCDEF1, named as the
// column, and what the data module derives when it opens the data set (names of the data type
// and code system, total-line group names, the system accounts, the prior fiscal years, the
// settings of ACCREG and the data version). Filled by TDM::fnGetAccInfo; read by the
// computation, the link data and the export.

#include <cstdint>
#include <string>
#include <vector>

#include "core/dates.h"

namespace suirei::db {

// A system account: its code and the code the user sees.
struct TSystemKamoku {
  std::string KCODE;
  std::string USERCODE;
};

// A row of TUSIN_ID (communication ids).
struct TTusinId {
  int REC = 0;
  std::string HOLDER;
  std::string PASWORD;
};

struct TAccInfo {
  // ACCDEF1, in the order read.
  int GROUPID = 0;
  std::string ENTTEXT;
  std::string SERIAL;
  int TANTOU = 0;
  int GYOUSHU = 0;
  int DATATYPE = 0;  // 1 corporation, 2 individual, 3 medical corporation
  int CODETYPE = 0;
  std::string SCODE1, SCODE2;
  std::string SKANA, SHOUGOU;
  std::string POST, ADD1, ADD2, TEL, MAIL;
  std::string AO_ADD1, AO_ADD2, AO_KANA, AO_SIMEI, AO_GYOUSHU, AO_YAGO, AO_KANYU, AO_TEL,
      AO_SHOKUGYO1, AO_SHOKUGYO2;
  Date zzKISHU = kZeroDate;
  Date zKISHU = kZeroDate;
  int NENDO = 0;
  Date KISHU = kZeroDate;
  Date KIMATU = kZeroDate;
  Date KAISI = kZeroDate;
  int SIME = 0;
  int KAISINO = 0;
  int GENGOU_FLG = 0;
  int GENGOU_HOSEI = 0;
  std::string GENGOU_NAME;
  std::string YAKUMEI1, YAKUMEI2, YAKUMEI3;
  // Tax rates in percent: the stored currency rounded to whole numbers.
  std::int64_t OLD_TAX_RATE[5] = {};
  std::int64_t NEW_TAX_RATE[5] = {};
  Date CHG_DAYS[5] = {kZeroDate, kZeroDate, kZeroDate, kZeroDate, kZeroDate};
  Date KANSA_FIXDATE = kZeroDate;
  Date KANSA_DATE = kZeroDate;
  int CALCU = 0;
  int TAXU_HASUU = 0;
  int TAXH_HASUU = 0;
  int TAXDEFUH = 0;
  int TAXKANNI = 0;
  int TAXJIGYOU = 0;
  int GENKAPRINT = 0;
  int KANSA_LOCK = 0;
  int TEGATADICSW = 0;
  int KESSAN_KIKAN = 0;     // optional column
  int CASHFLOW_KIKAN1 = 0;  // optional column
  int CASHFLOW_KIKAN2 = 0;  // optional column
  int CASHFLOWSW = 0;
  int SDAI_HASUU1 = 0;
  int SDAI_HASUU2 = 0;
  int SDAI_HASUU3 = 0;  // optional column
  int CONVERT = 0;
  int SHOUHYOU = 0;
  int SITEN = 0;
  int BUMON = 0;
  int DATALOCK = 0;
  std::string FUMEI_KCODE;
  int GENKA_USE = 0;
  std::string GENKA_HWORD[6];  // GENKA_HWORD1 .. GENKA_HWORD6 (the sixth optional)
  std::string PASWORD;
  std::string WEB_HOLDER;  // optional column
  int KURIKOSI1 = 0;       // optional column; TAXDEFUH when missing
  int KURIKOSI2 = 0;       // optional column; TAXDEFUH when missing

  // Derived when the data set is opened.
  std::string DATATYPE_NAME;  // "法人", "個人", "医療法人"
  std::string CODETYPE_NAME;  // "" for types 1 and 3; "一般", "不動産", ... for type 2
  bool IryouLayout = false;   // medical layout: DATATYPE 3 with CODETYPE 1

  // PLUSNAME of ACCTOTALNAME for the groups 5880, 5580, 5680, 5780 and 5688.
  std::string TotalName5880, TotalName5580, TotalName5680, TotalName5780, TotalName5688;

  // System accounts of ACCDEF2. The slots that the data type does not use stay empty.
  TSystemKamoku GENKIN;           // 現金
  TSystemKamoku KARIBARAI_TAX;    // 仮払消費税
  TSystemKamoku KARIUKE_TAX;      // 仮受消費税
  TSystemKamoku KURIKOSI_RIEKI;   // 繰越利益剰余金; 前期繰越利益 in the medical layout
  TSystemKamoku SYOKUCHI;         // 諸口
  TSystemKamoku UKETORI_TEGATA;   // 受取手形 (corporation)
  TSystemKamoku WARIBIKI_TEGATA;  // 割引手形 (corporation)
  TSystemKamoku URAGAKI_TEGATA;   // 裏書手形 (corporation)
  TSystemKamoku JIGYOUNUSI_KASI;  // 事業主貸 (individual)
  TSystemKamoku JIGYOUNUSI_KARI;  // 事業主借 (individual)
  TSystemKamoku MOTOIREKIN;       // 元入金 (individual)
  TSystemKamoku KYUURYOU;         // 給料 (medical layout)
  TSystemKamoku SYOUYO;           // 賞与 (medical layout)
  TSystemKamoku SYOUYO_HIKIATE;   // 賞与引当金繰入額 (medical layout)
  TSystemKamoku TAISYOKU_KYUUHU;  // 退職給付費用 (medical layout)
  std::string FUMEI_USERCODE;     // user code of FUMEI_KCODE

  std::vector<TTusinId> TUSIN_ID;  // empty when the table does not exist

  // The two fiscal years before the current one.
  Date ZenKISHU = kZeroDate, ZenKIMATU = kZeroDate;
  Date ZenZenKISHU = kZeroDate, ZenZenKIMATU = kZeroDate;

  // ACCREG "基本設定".
  int KakoMeisaiTorikomi = 0;  // 過去明細取り込み
  int GassanDataKubun = 0;     // 合算データ区分 (0 when it cannot be read)
  int GassanDataSuu = 0;       // 合算データ数
  int IkkatuZeinuki = 0;       // 一括税抜処理: read, then always held as 0
  int KamokuCodeKeta = 0;      // 科目コード桁数
  int HojoCodeKeta = 0;        // 補助コード桁数
  int BumonCodeKeta = 0;       // 部門コード桁数
  int PrintKikanUse = 0;       // 印刷用期間使用区分
  int KobetuGenkaUse = 0;      // 個別原価使用区分
  int KobetuGenkaCodeKeta = 0; // 個別原価コード桁数
  Date PrintKikanStart = kZeroDate;  // 印刷用期間（期首）
  Date PrintKikanEnd = kZeroDate;    // 印刷用期間（期末）
  std::string KobetuGenkaName;       // 個別原価別名
  // ACCREG "減価償却設定".
  int Teiritu250Keika = 0;  // 250%定率法で償却する経過措置
  int Teiritu200Keika = 0;  // 200%定率法で償却する経過措置

  // ACCVERSION, newest row; 0.0.0 when the table is empty.
  int VER_MAJOR = 0, VER_MINOR1 = 0, VER_MINOR2 = 0;
};

}  // namespace suirei::db
