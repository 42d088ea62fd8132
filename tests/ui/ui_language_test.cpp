// Qt's own texts in Japanese, as the programs run: a missing translation would leave the file
// dialog's columns, a text field's menu and the standard buttons in English.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QAction>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTreeView>
#include <memory>

#include "support/screenshot.h"

namespace suirei::testing {
namespace {

QStringList ActionTexts(const QMenu& menu) {
  // Separators are skipped, so only the menu's own commands are listed.
  QStringList texts;
  for (const QAction* action : menu.actions())
    if (!action->isSeparator()) texts << action->text();
  return texts;
}

TEST(UiLanguageTest, QtsOwnTextsAreJapanese) {
  QLineEdit field(QStringLiteral("概況書.xml"));
  // Selected, as when the menu is opened over a selection.
  field.selectAll();
  // The caller owns the menu that createStandardContextMenu returns; the unique_ptr deletes it.
  const std::unique_ptr<QMenu> menu(field.createStandardContextMenu());
  const QString menuTexts = ActionTexts(*menu).join(QStringLiteral(" | "));
  for (const char* text : {"元に戻す", "切り取り", "コピー", "貼り付け", "すべてを選択"})
    EXPECT_THAT(menuTexts.toStdString(), ::testing::HasSubstr(text));
  menu->adjustSize();
  testkit::SaveScreenshot(*menu, "qt_text_field_menu");

  QDialogButtonBox buttons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  // Qt's standard Cancel button must read キャンセル.
  EXPECT_EQ(buttons.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("キャンセル"));

  QFileDialog dialog(nullptr, QStringLiteral("中間ﾌｧｲﾙの指定"), QDir::tempPath());
  // Qt's own dialog rather than the platform's, so its list of files is a widget named treeView
  // that can be found.
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  auto* list = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
  ASSERT_NE(list, nullptr);
  QStringList columns;
  for (int column = 0; column < list->model()->columnCount(); ++column)
    columns << list->model()->headerData(column, Qt::Horizontal).toString();
  // The four columns of the file list: name, size, type and date of change.
  EXPECT_EQ(columns, (QStringList{QStringLiteral("名前"), QStringLiteral("サイズ"),
                                  QStringLiteral("タイプ"), QStringLiteral("更新日")}));
}

}  // namespace
}  // namespace suirei::testing
