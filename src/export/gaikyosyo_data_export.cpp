/*
 * The exporter for target code UG_G. SetLinkSource has to supply the data module and working file
 * before SetDataNode runs. SetDataNode then feeds the slot, tax and data-type fields into a
 * TGaikyousyoDataMake, writes its statement data into the document and keeps its figure breakdown.
 * CreateBlocks makes the two link blocks only where they are missing, and FreeBlocks drops them.
 */
#include "export/gaikyosyo_data_export.h"

#include "export/data_export_error.h"
#include "export/statement_data_element.h"
#include "link/figure_breakdown.h"
#include "link/gaikyousyo_data_make.h"
#include "link/syuyou_kamoku.h"
#include "link/tukibetu_uriage.h"

namespace suirei::exporting {

namespace {
const char* const kCalcFailed = "科目の集計処理に失敗しました。";
}

TGaikyosyoDataExport::TGaikyosyoDataExport(int launchFunctionId, std::string exportFilePath,
                                           const ProductKeys& product)
    : TComDataExport("UG_G", launchFunctionId, std::move(exportFilePath), product) {}

TGaikyosyoDataExport::~TGaikyosyoDataExport() = default;

void TGaikyosyoDataExport::SetLinkSource(db::TDM* dm, std::filesystem::path workingFile) {
  dm_ = dm;
  workingFile_ = std::move(workingFile);
}

void TGaikyosyoDataExport::CreateBlocks() {
  if (!syuyouKamoku_) syuyouKamoku_ = std::make_unique<link::TSyuyouKamoku>();
  if (!tukibetuUriage_) tukibetuUriage_ = std::make_unique<link::TTukibetuUriage>();
}

void TGaikyosyoDataExport::FreeBlocks() {
  syuyouKamoku_.reset();
  tukibetuUriage_.reset();
}

void TGaikyosyoDataExport::SetDataNode(TXmlSaveDoc& doc) {
  // Without a data set there is nothing to compute: refuse rather than write a file without
  // its body.
  breakdown_.reset();
  // A missing data module and balances that fail to load both become the same calculation error
  // with code 1. The breakdown cleared above stays empty in either case.
  if (!dm_) throw EDataExportError(kCalcFailed, "", 1);
  link::TGaikyousyoDataMake maker(*dm_, workingFile_);
  maker.DataType = dataType;
  maker.FirstSlot = firstSlot;
  maker.LastSlot = lastSlot;
  maker.ClosingPosition = closingSlotCount;
  maker.TaxExcluded = taxExcluded;
  maker.SingleRun = 1;
  // The mask is nonzero only for data type 3.
  maker.JigyouMask = dataType == 3 ? 16 : 0;
  try {
    maker.LoadBalances();
  } catch (const std::exception&) {
    throw EDataExportError(kCalcFailed, "", 1);
  }
  maker.MakeData();
  AppendStatementData(doc, maker);
  // The breakdown is moved out of the maker only after the body is written, so it is set only when
  // the whole run got this far.
  breakdown_ = std::make_unique<link::TFigureBreakdown>(std::move(maker.Breakdown));
}

}  // namespace suirei::exporting
