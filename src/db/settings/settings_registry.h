#pragma once
// Typed settings kept in database tables: ACCREG of the user database, SYSREG of the system
// database, and the report table MSD_HOUKOKU. A setting is a text under a two-part key, read
// by a type word:
//   "文字" text   "論理" "TRUE"/"FALSE"   "日付" "yyyy/mm/dd"   "整数" decimal   "金額" currency
// Reading a missing setting inserts it with the default ("get or create").

#include <cstdint>
#include <string>
#include <variant>

#include "core/dates.h"
#include "core/money.h"

namespace suirei::db {

class TDM;

// A typed setting value. Dates use the zero date for "not set".
using TRegValue = std::variant<std::string, bool, Date, std::int64_t, Money>;

// ACCREG: failures propagate after the transaction rule.
TRegValue GetAccReg(TDM& dm, const std::string& group, const std::string& item,
                    const std::string& typeWord, const std::string& defaultText);
void PutAccReg(TDM& dm, const std::string& group, const std::string& item,
               const std::string& typeWord, const TRegValue& value);
void DeleteAccReg(TDM& dm, const std::string& group, const std::string& item);

// SYSREG: errors are reported (ErrFbAccess / ShowErrorDetail), never re-raised; a failed read
// answers the default. "論理" is true only for exactly "TRUE". funcPutSysReg updates an
// existing row only: a missing item stays missing.
TRegValue funcGetSysReg(TDM& dm, const std::string& item, const std::string& typeWord,
                        int opCode, const std::string& defaultText);
void funcPutSysReg(TDM& dm, const std::string& item, const std::string& typeWord, int opCode,
                   const TRegValue& value);
// The same for the logged-on operator (Sys().OpCode).
TRegValue funcGetSysReg(TDM& dm, const std::string& item, const std::string& typeWord,
                        const std::string& defaultText);
void funcPutSysReg(TDM& dm, const std::string& item, const std::string& typeWord,
                   const TRegValue& value);

// MSD_HOUKOKU, text only.
std::string GetHoukokuValue(TDM& dm, const std::string& group, const std::string& code,
                            const std::string& typeText, const std::string& defaultText);

}  // namespace suirei::db
