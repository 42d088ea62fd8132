/*
 * Reads and binds, by column name through fb::Statement, the list columns that the data list and
 * shared-server list tables share. The two functions mirror each other. A NULL date reads as the
 * zero date and the zero date binds as NULL. ENTTEXT is cut to its 40 bytes only on binding.
 * PASNAME is turned to "/" separators on reading and bound as held.
 */
#include "db/data_list/data_list_io.h"

#include "core/paths.h"
#include "db/data_list/data_list_columns.h"
#include "db/fb/statement.h"

namespace suirei::db {
namespace {

// The zero date is written as NULL, so that reading the row back yields the zero date again.
void SetDate(fb::Statement& st, const char* name, const Date& date) {
  if (IsZeroDate(date))
    st.SetNull(name);
  else
    st.Set(name, date);
}

}  // namespace

void ReadCommonListColumns(const fb::Statement& st, TDataListRec& rec, bool child) {
  rec.ENTTEXT = st.GetName("ENTTEXT");
  // The display name starts as the entry name; a child's number prefix is not added here.
  rec.DisplayName = rec.ENTTEXT;
  rec.SHOUGOU = st.GetName("SHOUGOU");
  rec.PASNAME = ToNativeSeparators(st.GetName("PASNAME"));
  rec.DATATYPE = st.GetInt("DATATYPE");
  rec.CODETYPE = st.GetInt("CODETYPE");
  rec.NENDO = st.GetInt("NENDO");
  rec.KISHU = st.GetDate("KISHU").value_or(kZeroDate);
  rec.KIMATU = st.GetDate("KIMATU").value_or(kZeroDate);
  rec.DATALOCK = st.GetInt("DATALOCK");
  rec.TANTOU = st.GetInt("TANTOU");
  rec.VER_MAJOR = st.GetInt("VER_MAJOR");
  rec.VER_MINOR1 = st.GetInt("VER_MINOR1");
  rec.VER_MINOR2 = st.GetInt("VER_MINOR2");
  rec.VER_TEXT = st.GetName("VER_TEXT");
  rec.UPDATE_LOCK = st.GetInt("UPDATE_LOCK");
  // For a child the statement's GASSAN is not read at all; the record is marked kGassanChild
  // instead.
  rec.GASSAN = child ? kGassanChild : st.GetInt("GASSAN");
  rec.DATACODE = st.GetName("DATACODE");
  rec.DATA_STATUS = st.GetInt("DATA_STATUS");
  rec.YOBI1 = st.GetName("YOBI1");
  rec.YOBI2 = st.GetName("YOBI2");
  rec.YOBI3 = st.GetName("YOBI3");
}

// All other columns are always bound. `names` decides ENTTEXT and SHOUGOU, and `gassan` decides
// GASSAN.
void BindCommonListColumns(fb::Statement& st, const TDataListRec& rec, bool names, bool gassan) {
  if (names) {
    st.Set("ENTTEXT", CutEntryName(rec.ENTTEXT));
    st.Set("SHOUGOU", rec.SHOUGOU);
  }
  // Bound with the "/" separators it holds in memory; "\" is not restored here.
  st.Set("PASNAME", rec.PASNAME);
  st.Set("DATATYPE", rec.DATATYPE);
  st.Set("CODETYPE", rec.CODETYPE);
  st.Set("NENDO", rec.NENDO);
  SetDate(st, "KISHU", rec.KISHU);
  SetDate(st, "KIMATU", rec.KIMATU);
  st.Set("DATALOCK", rec.DATALOCK);
  st.Set("TANTOU", rec.TANTOU);
  st.Set("VER_MAJOR", rec.VER_MAJOR);
  st.Set("VER_MINOR1", rec.VER_MINOR1);
  st.Set("VER_MINOR2", rec.VER_MINOR2);
  st.Set("VER_TEXT", rec.VER_TEXT);
  st.Set("UPDATE_LOCK", rec.UPDATE_LOCK);
  if (gassan) st.Set("GASSAN", rec.GASSAN);
  st.Set("DATACODE", rec.DATACODE);
  st.Set("DATA_STATUS", rec.DATA_STATUS);
  st.Set("YOBI1", rec.YOBI1);
  st.Set("YOBI2", rec.YOBI2);
  st.Set("YOBI3", rec.YOBI3);
}

}  // namespace suirei::db
