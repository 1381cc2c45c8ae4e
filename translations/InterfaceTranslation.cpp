/*
 * Walks the user's interface languages in order of preference and installs the first one with a
 * program translation, keeping the source texts once English is reached.
 */
#include "InterfaceTranslation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>
#include <memory>

namespace InterfaceTranslation {

namespace {

// Loads `name`_<language>.qm from `folder` and hands it to `application`.
bool InstallFile(QCoreApplication& application, const QLocale& language, const QString& name,
                 const QString& folder)
{
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(language, name, QStringLiteral("_"), folder))
        return false;
    // Parenting comes before release(), so the application owns the translator, which must outlive
    // this call to keep translating.
    translator->setParent(&application);
    return QCoreApplication::installTranslator(translator.release());
}

bool IsSourceLanguage(const QLocale& language)
{
    return language.language() == QLocale::English || language.language() == QLocale::C;
}

} // namespace

QStringList DefaultFolders()
{
    // applicationDirPath() needs an existing application object, so this must not run before one
    // is constructed.
    const QString programFolder = QCoreApplication::applicationDirPath();
    return {programFolder + QStringLiteral("/../share/lgbtranslate/translations"),
            programFolder + QStringLiteral("/../translations")};
}

bool Install(QCoreApplication& application, const QLocale& locale, const QStringList& folders)
{
    // As with gettext, the C locale keeps the source texts whatever LANGUAGE lists.
    if (locale.language() == QLocale::C)
        return false;
    for (const QString& name : locale.uiLanguages()) {
        const QLocale language(name);
        // English ends the search instead of being skipped: with "fr, en, de" and no French file,
        // the texts stay English and German is not tried.
        if (IsSourceLanguage(language))
            return false;
        for (const QString& folder : folders) {
            if (InstallFile(application, language, QStringLiteral("lgbtranslate"), folder)) {
                // The result is ignored because a missing Qt translation must not undo the
                // program's own.
                InstallFile(application, language, QStringLiteral("qtbase"),
                            QLibraryInfo::path(QLibraryInfo::TranslationsPath));
                return true;
            }
        }
    }
    return false;
}

} // namespace InterfaceTranslation
