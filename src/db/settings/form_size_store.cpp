/*
 * Computes what a window opens with and what it stores on close, and keeps FORMRSIZE rows keyed by
 * operator code and window name through the system database's IBTransactionDEF. Get and Put each
 * run in their own TransactionScope and commit before they return. Any std::exception goes to
 * ReportFailure, and the call answers nothing or false instead of raising.
 */
#include "db/settings/form_size_store.h"

#include "db/errors/err_fb_access.h"
#include "db/fb/statement.h"
#include "db/fb/transaction_scope.h"
#include "db/module/data_module.h"

namespace suirei::db {
namespace {

constexpr int kFirstWidth = 1012;
constexpr int kFirstHeight = 648;
constexpr int kDesignDotsPerInch = 96;

// Integer arithmetic, multiplied before divided: at 120 dots per inch, 1012 becomes 1012*120/96 =
// 1265 and 648 becomes 810.
int Scaled(int pixels, int dotsPerInch) { return pixels * dotsPerInch / kDesignDotsPerInch; }

int WithinOrZero(int position, int extent) {
  // Both bounds are inclusive. With a client width of 1280, Left 1280 is kept, while Left 1300 or
  // -8 stores 0.
  return position < 0 || position > extent ? 0 : position;
}

}  // namespace

TFormSize FirstFormSize(int dotsPerInch) {
  TFormSize size;
  size.Rect = {0, 0, Scaled(kFirstWidth, dotsPerInch), Scaled(kFirstHeight, dotsPerInch)};
  size.DefWidth = size.Rect.Width;
  size.DefHeight = size.Rect.Height;
  return size;
}

TFormRect FormRectToStore(const TFormRect& window, bool maximised, const TFormRect& mainClient,
                          int frameWidth, int frameHeight) {
  // With a client area of 1280 x 900 and a frame of 16 x 39, a maximised window stores
  // 0,0,1264,861. The window's own rectangle is ignored.
  if (maximised) return {0, 0, mainClient.Width - frameWidth, mainClient.Height - frameHeight};
  return {WithinOrZero(window.Left, mainClient.Width), WithinOrZero(window.Top, mainClient.Height),
          window.Width, window.Height};
}

std::optional<TFormSize> TFormSizeStore::Get(const std::string& formName) {
  try {
    fb::TransactionScope scope(dm_.IBTransactionDEF);
    fb::Statement select(dm_.IBTransactionDEF,
                         "SELECT FMTOP, FMLEFT, FMHEIGHT, FMWIDTH, DEFHEIGHT, DEFWIDTH "
                         "FROM FORMRSIZE WHERE OPCODE=:OPCODE AND FMNAME=:FMNAME");
    select.Set("OPCODE", dm_.Sys().OpCode);
    select.Set("FMNAME", formName);
    select.Execute();
    std::optional<TFormSize> found;
    if (select.Fetch()) {
      TFormSize size;
      // Columns are read by name into Left, Top, Width, Height order, which differs from the order
      // of the SELECT.
      size.Rect = {select.GetInt("FMLEFT"), select.GetInt("FMTOP"), select.GetInt("FMWIDTH"),
                   select.GetInt("FMHEIGHT")};
      size.DefHeight = select.GetInt("DEFHEIGHT");
      size.DefWidth = select.GetInt("DEFWIDTH");
      found = size;
    }
    // The read transaction is committed whether or not a row was found.
    scope.Commit();
    return found;
  } catch (const std::exception& error) {
    ReportFailure(dm_, error, "TBSDI.GetFormSize", "");
  }
  return std::nullopt;
}

bool TFormSizeStore::Put(const std::string& formName, const TFormSize& size) {
  try {
    fb::TransactionScope scope(dm_.IBTransactionDEF);
    // UPDATE OR INSERT ... MATCHING updates the row of this operator and window when it exists and
    // inserts it otherwise, so repeated saves replace the row rather than adding one.
    fb::Statement put(dm_.IBTransactionDEF,
                      "UPDATE OR INSERT INTO FORMRSIZE "
                      "(OPCODE, FMNAME, FMTOP, FMLEFT, FMHEIGHT, FMWIDTH, DEFHEIGHT, DEFWIDTH) "
                      "VALUES (:OPCODE, :FMNAME, :FMTOP, :FMLEFT, :FMHEIGHT, :FMWIDTH, "
                      ":DEFHEIGHT, :DEFWIDTH) MATCHING (OPCODE, FMNAME)");
    put.Set("OPCODE", dm_.Sys().OpCode);
    put.Set("FMNAME", formName);
    put.Set("FMTOP", size.Rect.Top);
    put.Set("FMLEFT", size.Rect.Left);
    put.Set("FMHEIGHT", size.Rect.Height);
    put.Set("FMWIDTH", size.Rect.Width);
    put.Set("DEFHEIGHT", size.DefHeight);
    put.Set("DEFWIDTH", size.DefWidth);
    put.Execute();
    scope.Commit();
    return true;
  } catch (const std::exception& error) {
    ReportFailure(dm_, error, "TBSDI.PutFormSize", "");
  }
  return false;
}

}  // namespace suirei::db
