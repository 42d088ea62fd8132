/*
 * Builds the DATA element in the order the schema reads it. First comes one element per main item,
 * taken from row 0 of the maker's ValueTexts. Then, for each month 1..12, each monthly column is
 * written under its column name plus a two-digit month, taken from row m.
 */
#include "export/statement_data_element.h"

#include <cstdio>
#include <string>

#include "export/xml_save_doc.h"
#include "link/gaikyousyo_data_make.h"
#include "link/ug_item.h"

namespace suirei::exporting {

void AppendStatementData(TXmlSaveDoc& doc, const link::TGaikyousyoDataMake& maker) {
  auto* data = doc.AddNode(nullptr, "DATA");
  auto* main = doc.AddNode(data, "SYUYOUKAMOKU");
  for (int i = 0; i < link::kMainItemCount; ++i)
    doc.AddTextNode(main, link::MainItems()[static_cast<std::size_t>(i)].ElementName,
                    maker.ValueTexts[0][static_cast<std::size_t>(i)]);
  auto* monthly = doc.AddNode(data, "TUKIBETUURIAGEDAKA");
  for (int m = 1; m <= 12; ++m) {
    for (int c = 0; c < link::kMonthlyColumnCount; ++c) {
      char suffix[8];
      // "%.2d" pads the month to two digits, so month 4 gives "_04".
      std::snprintf(suffix, sizeof suffix, "_%.2d", m);
      const std::string name =
          std::string(link::MonthlyColumns()[static_cast<std::size_t>(c)]) + suffix;
      // Months after the period are written empty, label included.
      static const std::string kEmpty;
      // Months beyond MonthCount take the shared empty string: with MonthCount 6, months 7 to 12
      // are written empty.
      const std::string& text =
          m <= maker.MonthCount
              ? maker.ValueTexts[static_cast<std::size_t>(m)][static_cast<std::size_t>(c)]
              : kEmpty;
      doc.AddTextNode(monthly, name, text);
    }
  }
}

}  // namespace suirei::exporting
