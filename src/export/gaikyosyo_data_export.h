#pragma once
// The exporter of the corporate business overview statement (target code "UG_G").
#include <filesystem>
#include <memory>
#include "export/com_data_export.h"

namespace suirei::db {
class TDM;
}
namespace suirei::link {
class TSyuyouKamoku;
class TTukibetuUriage;
struct TFigureBreakdown;
}

namespace suirei::exporting {

class TGaikyosyoDataExport final : public TComDataExport {
 public:
  TGaikyosyoDataExport(int launchFunctionId, std::string exportFilePath,
                       const ProductKeys& product);
  ~TGaikyosyoDataExport() override;

  // The open data set and the working link settings file the body is computed from. Until
  // they are set, SetDataNode refuses.
  void SetLinkSource(db::TDM* dm, std::filesystem::path workingFile);

  // The two assignment blocks, created when missing and released.
  void CreateBlocks();
  void FreeBlocks();
  link::TSyuyouKamoku* SyuyouKamoku() const { return syuyouKamoku_.get(); }
  link::TTukibetuUriage* TukibetuUriage() const { return tukibetuUriage_.get(); }

  // Writes the statement body (DATA). A failure of the balance computation raises
  // EDataExportError code 1; database errors of the assignments pass as they are.
  void SetDataNode(TXmlSaveDoc& doc) override;
  // What the figures of the last SetDataNode were summed from; null before.
  const link::TFigureBreakdown* Breakdown() const { return breakdown_.get(); }

 private:
  std::unique_ptr<link::TSyuyouKamoku> syuyouKamoku_;
  std::unique_ptr<link::TTukibetuUriage> tukibetuUriage_;
  std::unique_ptr<link::TFigureBreakdown> breakdown_;
  db::TDM* dm_ = nullptr;
  std::filesystem::path workingFile_;
};

}  // namespace suirei::exporting
