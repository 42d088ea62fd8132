#pragma once
// Reading and binding the columns that the data list (DATALIST, DATALIST_EX, CHILD_DATALIST) and
// the shared-server lists (SERVERDATALIST, CHILD_SERVERDATALIST) have in common: everything but
// their keys and their own columns (NETDRIVE and KYOYULOCK of the data list).

#include "db/data_list/data_list_rec.h"

namespace suirei::db {

namespace fb {
class Statement;
}

// ENTTEXT (also the display name), SHOUGOU, PASNAME ("\" read as "/"), DATATYPE, CODETYPE, NENDO,
// KISHU, KIMATU (the zero date for NULL), DATALOCK, TANTOU, the version columns, UPDATE_LOCK,
// GASSAN (a `child` is marked kGassanChild instead), DATACODE, DATA_STATUS and YOBI1..3 of the
// current row of `st`.
void ReadCommonListColumns(const fb::Statement& st, TDataListRec& rec, bool child);

// Binds the same columns of `rec`, ENTTEXT (cut to its 40 bytes) and SHOUGOU only with `names`,
// GASSAN only with `gassan`.
void BindCommonListColumns(fb::Statement& st, const TDataListRec& rec, bool names, bool gassan);

}  // namespace suirei::db
