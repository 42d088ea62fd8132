#include "export/gaikyosyo_data_export.h"

#include "export/data_export_error.h"

namespace suirei::exporting {

TGaikyosyoDataExport::TGaikyosyoDataExport(int launchFunctionId, std::string exportFilePath,
                                           const ProductKeys& product)
    : TComDataExport("UG_G", launchFunctionId, std::move(exportFilePath), product) {}

void TGaikyosyoDataExport::SetDataNode(TXmlSaveDoc&) {
  // The statement computation is not part of this build yet: refuse rather than write a file
  // without its body.
  throw EDataExportError("科目の集計処理に失敗しました。", "", 1);
}

}  // namespace suirei::exporting
