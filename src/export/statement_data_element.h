#pragma once
// The DATA element of the intermediate file: the 35 amounts of the main-accounts block and the
// ten columns of each of the twelve months, as the statement data maker computed their texts.

namespace suirei::link {
class TGaikyousyoDataMake;
}

namespace suirei::exporting {

class TXmlSaveDoc;

// Appends DATA under the document element.
void AppendStatementData(TXmlSaveDoc& doc, const link::TGaikyousyoDataMake& maker);

}  // namespace suirei::exporting
