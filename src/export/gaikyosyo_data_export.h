#pragma once
// The exporter of the corporate business overview statement (target code "UG_G").

#include "export/com_data_export.h"

namespace suirei::exporting {

class TGaikyosyoDataExport final : public TComDataExport {
 public:
  TGaikyosyoDataExport(int launchFunctionId, std::string exportFilePath,
                       const ProductKeys& product);

  // Writes the statement body (DATA).
  void SetDataNode(TXmlSaveDoc& doc) override;
};

}  // namespace suirei::exporting
