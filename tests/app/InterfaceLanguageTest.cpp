// The window in German, with the translations a German locale installs at
// start: the menus, their access keys, Qt's own standard buttons, and the
// messages and findings of the document.
#include "InterfaceTranslation.h"
#include "LangFileBuilder.h"
#include "ReadingPane.h"
#include "StringGrid.h"
#include "WindowFixture.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>

namespace {

// The key that Alt, or the open menu, takes for `text`: the character after
// a single '&'.
QChar accessKey(const QString& text)
{
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != u'&')
            continue;
        if (text[i + 1] != u'&')
            return text[i + 1].toLower();
        ++i; // "&&" is a plain '&'
    }
    return {};
}

// The captions among `actions` that share an access key, "menu: a, b" each;
// hidden commands count, as they can be shown.
QStringList clashes(const QString& menu, const QList<QAction*>& actions)
{
    QMap<QChar, QStringList> byKey;
    for (const QAction* action : actions) {
        const QChar key = accessKey(action->text());
        if (!action->isSeparator() && !key.isNull())
            byKey[key] << action->text();
    }
    QStringList found;
    for (const QStringList& captions : std::as_const(byKey)) {
        if (captions.size() > 1)
            found << menu + QStringLiteral(": ") + captions.join(QStringLiteral(", "));
    }
    return found;
}

QStringList clashesInMenu(QMenu* menu)
{
    QStringList found = clashes(menu->title(), menu->actions());
    for (const QAction* action : menu->actions()) {
        if (action->menu())
            found << clashesInMenu(action->menu());
    }
    return found;
}

} // namespace

class InterfaceLanguageTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void menuBarIsGerman();
    void accessKeysAreUniqueInEveryMenu();
    void standardButtonsAreGerman();
    void loadMessagesAndFindingsAreGerman();
};

void InterfaceLanguageTest::initTestCase()
{
    QVERIFY(InterfaceTranslation::Install(*QCoreApplication::instance(),
                                          QLocale(QLocale::German, QLocale::Germany),
                                          {QStringLiteral(LGB_TRANSLATIONS_DIR)}));
}

void InterfaceLanguageTest::menuBarIsGerman()
{
    WindowFixture fixture;
    QStringList titles;
    for (const QAction* menu : fixture.window().menuBar()->actions())
        titles << menu->text();
    QCOMPARE(titles,
             QStringList({"&Datei", "&Bearbeiten", "&Gehe zu", "&Ansicht", "E&xtras", "&Hilfe"}));
}

void InterfaceLanguageTest::accessKeysAreUniqueInEveryMenu()
{
    WindowFixture fixture;
    QMenuBar* menuBar = fixture.window().menuBar();
    QStringList found = clashes(QStringLiteral("menu bar"), menuBar->actions());
    for (const QAction* action : menuBar->actions())
        found << clashesInMenu(action->menu());
    QVERIFY2(found.isEmpty(), qPrintable(found.join(u'\n')));
}

void InterfaceLanguageTest::standardButtonsAreGerman()
{
    QDialogButtonBox buttons(QDialogButtonBox::Yes | QDialogButtonBox::Cancel);
    QCOMPARE(buttons.button(QDialogButtonBox::Yes)->text(), QStringLiteral("&Ja"));
    QCOMPARE(buttons.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Abbrechen"));
}

// The names that the messages quote are the file's, in its code page.
void InterfaceLanguageTest::loadMessagesAndFindingsAreGerman()
{
    WindowFixture fixture;
    LangFileBuilder original;
    original.section("FMain").line(".Caption=Mail").line("BtnOK.\x01=&OK");
    LangFileBuilder destination;
    destination.section("FMain").line("BtnOK.\x01=OK").line("Btn\xC4nd.\x01=x");
    TF_LangMain& window = fixture.window();
    window.openFiles({fixture.writeFile("en.lgb", original.bytes()),
                      fixture.writeFile("de.lgb", destination.bytes())});

    QCOMPARE(fixture.dialogs.messageLists.size(), std::size_t(1));
    QCOMPARE(fixture.dialogs.messageLists[0],
             QStringList({QStringLiteral("Originaleintrag nicht gefunden: Btn\u00C4nd.Caption")}));
    window.grid()->setCurrentRow(1);
    QCOMPARE(windowPart<ReadingPane>(window)->findingsText(),
             QStringLiteral("Warnung: Zugriffstaste fehlt"));
}

QTEST_MAIN(InterfaceLanguageTest)
#include "InterfaceLanguageTest.moc"
