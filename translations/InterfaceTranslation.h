// The user's language for the window's and lgbtool's texts: the program's own
// translation and, for the window's standard buttons, Qt's. The texts in the
// sources are English, so English and the C locale need no translation.
#pragma once

#include <QLocale>
#include <QStringList>

class QCoreApplication;

namespace InterfaceTranslation {

// Where the program's .qm files are looked for: the installation's
// share/lgbtranslate/translations, and the build tree's translations/ beside
// the folder of the program.
QStringList DefaultFolders();

// Installs into `application` the translations of the first of `locale`'s
// interface languages that has one in `folders`, with Qt's own of that
// language where present. Stops at English. Returns whether one was installed.
bool Install(QCoreApplication& application, const QLocale& locale = QLocale(),
             const QStringList& folders = DefaultFolders());

} // namespace InterfaceTranslation
