/*
 * Makes Japanese the default locale and installs Qt's base translation from Qt's translations
 * folder.
 */
#include "ui/base/ui_language.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace suirei::ui {

bool ApplyJapanese(QApplication& app) {
  const QLocale japanese(QLocale::Japanese, QLocale::Japan);
  QLocale::setDefault(japanese);
  auto* translator = new QTranslator(&app);  // lives as long as the application
  // When loading fails the translator is deleted at once, so nothing is installed; otherwise the
  // result of installing it is returned.
  if (!translator->load(japanese, QStringLiteral("qtbase"), QStringLiteral("_"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    delete translator;
    return false;
  }
  return QApplication::installTranslator(translator);
}

}  // namespace suirei::ui
