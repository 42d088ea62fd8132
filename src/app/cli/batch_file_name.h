#pragma once
// The name of a data set's intermediate file in the folder of a batch: the list number (with
// the member's number), the data code and the calendar year the fiscal year starts in, e.g.
// "012_AB01_2024.xml" or "008-01_K008_2024.xml". ASCII only, so the names travel unchanged
// through archives, mail and shares made on any system; the same data set gets the same name
// in every batch, and two rows of one list never share one.

#include <string>

#include "db/data_list/data_list_rec.h"

namespace suirei::app {

std::string BatchFileName(const db::TDataListRec& rec);

// `text` with every character a file system refuses in a name (/ \ : * ? " < > | and control
// characters) replaced by "_".
std::string FileNameSafe(const std::string& text);

}  // namespace suirei::app
