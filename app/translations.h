// SPDX-License-Identifier: MIT
// talvex's translations: the core's texts (platform/translation.h) looked up through Qt's
// translation system, and the catalogue for the system's language loaded at start-up.
#pragma once

#include <QLocale>
#include <QString>
#include <QStringList>

namespace zuv {

// Routes the core's texts through QCoreApplication::translate (context "zuv").
void installCoreTranslator();
// The folders talvex's catalogues (talvex_LANG.qm) are looked for in: share/talvex/
// translations beside the program's bin/, then translations/ of the build tree.
QStringList translationFolders();
// Loads and installs the catalogue for the locale from the first folder that has one, and
// Qt's own for its dialogs; false when there is none for talvex.
bool loadTranslation(const QLocale& locale, const QStringList& folders = translationFolders());
// A core text (Windows-1252) translated and ready to show.
QString shownText(std::string_view text);

}  // namespace zuv
