/*
 * Builds the monthly block's 11 cells from a fixed table in the new or the old form. It then moves
 * the form kind and the cells' assignment lists between the cells and the working settings file.
 * LoadLayout picks captions and element names by FormKind, so the form kind is loaded first for
 * the file's form to apply. Heading cells have empty element names and are skipped on load and
 * save.
 */
#include "link/tukibetu_uriage.h"

#include <array>

#include "link/link_settings_file.h"
#include "text/ini_file.h"

namespace suirei::link {
namespace {

// One cell's caption and element name, each in the new form and in the old form.
struct TCellDef {
  std::string_view captionNew, captionOld, elementNew, elementOld;
};

// The two spare cells are where the forms differ: the new form has the withholding tax and one
// spare column, the old form two spare columns.
constexpr std::array<TCellDef, 11> kCells{{
    {"月別", "月別", "TUKIBETU", "TUKIBETU"},
    {"売上（収入）金額", "売上（収入）金額", "", ""},
    {"１", "１", "URIAGESYUUNYUUKINGAKU1", "URIAGESYUUNYUUKINGAKU1"},
    {"２", "２", "URIAGESYUUNYUUKINGAKU2", "URIAGESYUUNYUUKINGAKU2"},
    {"仕入金額", "仕入金額", "", ""},
    {"１", "１", "SIIREKINGAKU1", "SIIREKINGAKU1"},
    {"２", "２", "SIIREKINGAKU2", "SIIREKINGAKU2"},
    {"外注費", "外注費", "GAICHUUHI", "GAICHUUHI"},
    {"人件費", "人件費", "JINKENHI", "JINKENHI"},
    {"源泉徴収税額", "予備１", "GENSENTYOUSYUUZEIGAKU", "YOBI1"},
    {"予備", "予備２", "YOBI1", "YOBI2"},
}};

}  // namespace

// The layout is the same for every data type; only FormKind changes it.
void TTukibetuUriage::LoadLayout(int /*dataType*/) {
  Cells.assign(kCells.size(), TUG_G_IMAGEITEM{});
  // Any nonzero FormKind counts as the new form, not only 1.
  const bool newForm = FormKind != 0;
  for (std::size_t i = 0; i < kCells.size(); ++i) {
    Cells[i].Caption = newForm ? kCells[i].captionNew : kCells[i].captionOld;
    Cells[i].ElementName = newForm ? kCells[i].elementNew : kCells[i].elementOld;
  }
}

void TTukibetuUriage::LoadFormKind(const std::filesystem::path& settingsFile) {
  FormKind = OpenWorkingFile(settingsFile).ReadInteger(kSectionForm, kKeySyurui, 1);
}

void TTukibetuUriage::LoadAssignments(const std::filesystem::path& settingsFile) {
  const text::IniFile ini = OpenWorkingFile(settingsFile);
  for (TUG_G_IMAGEITEM& cell : Cells)
    if (!cell.ElementName.empty())
      cell.Kamoku = ReadAssignmentList(ini, kSectionMonthly, cell.ElementName);
}

void TTukibetuUriage::SaveAssignments(const std::filesystem::path& settingsFile) const {
  text::IniFile ini = OpenWorkingFile(settingsFile);
  // The form kind is saved with the lists, so a later LoadFormKind sees the form that these
  // element names belong to.
  ini.WriteInteger(kSectionForm, kKeySyurui, FormKind);
  for (const TUG_G_IMAGEITEM& cell : Cells)
    if (!cell.ElementName.empty())
      WriteAssignmentList(ini, kSectionMonthly, cell.ElementName, cell.Kamoku);
  ini.UpdateFile();
}

}  // namespace suirei::link
