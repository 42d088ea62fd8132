#pragma once
// The logged-on operator's settings row of SYSDEF, carried unchanged from fnGetSysDef to
// fnPutSysDef, with the switches that two of its integer columns hold as bits, and the contact
// lines of system record 10. The SYSREG items this program uses land in SysInfo (DataCheck,
// ServerDataPlace).

#include <array>
#include <cstdint>
#include <string>

namespace suirei::db {

// SYSREG item names.
inline constexpr const char* kSysRegDataCheck = "データ破損チェック区";
inline constexpr const char* kSysRegServerDataPlace = "サーバのデータの場所";

// Switches kept in an integer column: switch n (1 to 32) is the bit of value 2^(n-1).
class TBitSwitches {
 public:
  static TBitSwitches FromColumn(int value);
  int ToColumn() const;
  bool Get(int n) const { return bits_[n - 1]; }
  void Set(int n, bool on) { bits_[n - 1] = on; }

 private:
  std::array<bool, 32> bits_{};
};

struct TSysDefRec {
  // The columns of the row, in the order read; those the program does not use are written
  // back as read.
  std::string DataDir, PrinterName;
  int MFLeft = 0, MFTop = 0, MFWidth = 0, MFHeight = 0, LastMenu = 0;
  std::string FontName;
  int FontSize = 0, FontStyle = 0, FontCharSet = 0, FontHeight = 0;
  int GridResize = 0, ShowHint = 0, GridMaxRow = 0, GridRsiz = 0;
  int ClientColor2 = 0, ClientColor3 = 0, ForeColor = 0, BorderColor = 0, ActiveColor = 0,
      ThruBorderColor = 0, FixedTopColor = 0, RowHeaderColor = 0, FixedLeftColor = 0,
      TotalColor = 0;
  int PreviewZOOM = 0, PanelColor = 0, PanelBackColor = 0, MenuPrintSw = 0, HojWait = 0;
  int DicSwitch = 0, DicUsednt = 0, DicType = 0, DicNum1 = 0, DicNum2 = 0, DicSortType = 0;
  int ShowDataSentaku = 0;
  std::string ZenkaiDrive;
  int UserPrint = 0, SwkTotal = 0, SwkLine = 0, KingakuPlus = 0, ZeroPrint = 0,
      SankakuPlus = 0, TEK_AUTOUP = 0, TOR_AUTOUP = 0;
  int Reserve1 = 0, Reserve3 = 0, Reserve5 = 0;
  std::string SSTR;

  // Reserve2 and Reserve4 as switches; fnPutSysDef writes the columns from these.
  TBitSwitches Reserve2;
  TBitSwitches Reserve4;

  // Reserve4 bit 1: fetch and store shared-server data automatically ("共有データの取得と保管を
  // 自動化する"); bit 10: show dates in the Japanese era.
  bool AutoShareData() const { return Reserve4.Get(1); }
  void SetAutoShareData(bool on) { Reserve4.Set(1, on); }
  bool GengoDisplay() const { return Reserve4.Get(10); }
  void SetGengoDisplay(bool on) { Reserve4.Set(10, on); }

  // System record 10: the contact lines NAME=, JYUSHO=, TEL= of its text and its first three
  // values.
  std::string ContactName, ContactJyusho, ContactTel;
  int ContactValue1 = 0, ContactValue2 = 0, ContactValue3 = 0;
};

}  // namespace suirei::db
