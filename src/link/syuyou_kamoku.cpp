/*
 * Fills the main-accounts block's 35 items from MainItems, then moves the migration flag and the
 * items' assignment lists between them and the working settings file. LoadLayout must run first,
 * because loading and saving only touch items that have an element name.
 */
#include "link/syuyou_kamoku.h"

#include "link/link_settings_file.h"
#include "text/ini_file.h"

namespace suirei::link {

void TSyuyouKamoku::LoadLayout(int dataType) {
  Items.assign(kMainItemCount, TUG_G_IMAGEITEM{});
  // For other data types every element name stays empty, so loading and saving skip every item and
  // only IKOUZUMI is read or written.
  if (dataType != 1 && dataType != 3) return;
  for (std::size_t i = 0; i < Items.size(); ++i) {
    Items[i].Caption = MainItems()[i].Caption;
    Items[i].ElementName = MainItems()[i].ElementName;
  }
}

void TSyuyouKamoku::LoadAssignments(const std::filesystem::path& settingsFile) {
  const text::IniFile ini = OpenWorkingFile(settingsFile);
  Ikouzumi = ini.ReadInteger(kSectionIkou, kKeyIkouzumi, 0);
  for (TUG_G_IMAGEITEM& item : Items)
    if (!item.ElementName.empty())
      item.Kamoku = ReadAssignmentList(ini, kSectionMain, item.ElementName);
}

void TSyuyouKamoku::SaveAssignments(const std::filesystem::path& settingsFile) const {
  text::IniFile ini = OpenWorkingFile(settingsFile);
  ini.WriteInteger(kSectionIkou, kKeyIkouzumi, Ikouzumi);
  for (const TUG_G_IMAGEITEM& item : Items)
    if (!item.ElementName.empty())
      WriteAssignmentList(ini, kSectionMain, item.ElementName, item.Kamoku);
  ini.UpdateFile();
}

}  // namespace suirei::link
