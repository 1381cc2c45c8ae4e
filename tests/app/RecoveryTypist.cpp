// A translator who is about to lose the work, in one of two ways, says so on
// standard output once the recovery journal holds it, and then waits to be
// killed:
//   recovery_typist FILE TEXT
//       opens FILE and types TEXT into the first row and the row after it;
//       says "typed".
//   recovery_typist --update NEW_ORIGINAL OLD_ORIGINAL OLD_DESTINATION
//       opens NEW_ORIGINAL and updates the old translation to it; says
//       "updated".
#include "LineEditor.h"
#include "RecoveryJournal.h"
#include "langmain.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <cstdio>
#include <set>

namespace {

void waitForJournal(const QString& documentPath, int rows)
{
    const RecoveryJournal journal(QFileInfo(documentPath).absoluteFilePath());
    for (;;) {
        std::set<int> journaled;
        for (const RecoveryJournal::Change& change : journal.read().changes)
            journaled.insert(change.row);
        if (int(journaled.size()) >= rows)
            return;
        QTest::qWait(20);
    }
}

void say(const char* word)
{
    std::puts(word);
    std::fflush(stdout);
}

void typeIntoTwoRows(TF_LangMain& window, const QString& path, const QString& text)
{
    window.openFiles({path});
    LineEditor* editLine = window.editLine();
    editLine->setFocus();
    for (int row = 0; row < 2; ++row) {
        editLine->selectAll();
        QTest::keyClicks(editLine, text);
        QTest::keyClick(editLine, Qt::Key_Return);
        QCoreApplication::processEvents();
    }
    waitForJournal(path, 2);
    say("typed");
}

void update(TF_LangMain& window, const QString& newOriginal, const QString& oldOriginal,
            const QString& oldDestination)
{
    TranslationSession& session = window.session();
    const auto fileName = [](const QString& path) { return QFile::encodeName(path).toStdString(); };
    session.open(TranslationSession::OpenKind::Original, fileName(newOriginal));
    const TranslationUpdate::Counts counts =
        session.updateFromOlderVersion(fileName(oldOriginal), fileName(oldDestination)).counts;
    waitForJournal(oldDestination, counts.moved + counts.sourceChanged);
    say("updated");
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("lgbtranslate"));
    const QStringList arguments = QApplication::arguments().mid(1);
    TF_LangMain window;
    window.show();
    if (arguments.size() == 2)
        typeIntoTwoRows(window, arguments[0], arguments[1]);
    else if (arguments.size() == 4 && arguments[0] == QLatin1String("--update"))
        update(window, arguments[1], arguments[2], arguments[3]);
    else
        return 64;
    return application.exec();
}
