// SPDX-License-Identifier: MIT
// talvex's translations.
#include "app/translations.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QTranslator>

#include "app/qtgui/windows1252.h"
#include "platform/translation.h"

namespace zuv {
namespace {

// Connects the core's Windows-1252 texts to Qt's catalogues: the translator installed here
// converts a text to UTF-8, looks it up and converts the result back. Catalogues are loaded
// separately, and texts stay untranslated until then.
bool translateWithQt(std::string_view context, std::string_view text, std::string& out) {
  const QByteArray source = fromWindows1252(text).toUtf8();
  const QString result = QCoreApplication::translate(std::string(context).c_str(), source.constData());
  // translate() returns the source when no catalogue has it, so an unchanged text counts as not
  // translated.
  if (result.toUtf8() == source) return false;
  out = toWindows1252(result);
  return true;
}

}  // namespace

void installCoreTranslator() { setTranslator(translateWithQt); }

QStringList translationFolders() {
  const QDir bin(QCoreApplication::applicationDirPath());
  return {QDir::cleanPath(bin.absoluteFilePath(QStringLiteral("../share/talvex/translations"))),
          QDir::cleanPath(bin.absoluteFilePath(QStringLiteral("../translations")))};
}

bool loadTranslation(const QLocale& locale, const QStringList& folders) {
  // The application owns the translator, which must live as long as it is installed; the
  // application object must therefore exist first.
  auto* qt = new QTranslator(QCoreApplication::instance());
  if (qt->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
               QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    QCoreApplication::installTranslator(qt);
  else
    delete qt;
  // The first folder with a catalogue wins. Missing Qt texts do not affect the result.
  for (const QString& folder : folders) {
    auto* own = new QTranslator(QCoreApplication::instance());
    if (own->load(locale, QStringLiteral("talvex"), QStringLiteral("_"), folder)) {
      QCoreApplication::installTranslator(own);
      return true;
    }
    delete own;
  }
  return false;
}

QString shownText(std::string_view text) { return fromWindows1252(translated(kTextContext, text)); }

}  // namespace zuv
