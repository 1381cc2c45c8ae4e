// A translator who is about to lose the work: opens FILE in the main window,
// types TEXT into the first row and the row after it, says "typed" on
// standard output once the recovery journal holds both, and then waits to be
// killed.
//   recovery_typist FILE TEXT
#include "RecoveryJournal.h"
#include "langmain.h"

#include <QApplication>
#include <QFileInfo>
#include <QLineEdit>
#include <QTest>
#include <cstdio>
#include <set>

namespace {

bool journalHoldsRows(const RecoveryJournal& journal, int rows)
{
    std::set<int> journaled;
    for (const RecoveryJournal::Change& change : journal.read().changes)
        journaled.insert(change.row);
    return int(journaled.size()) >= rows;
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("lgbtranslate"));
    if (argc != 3)
        return 64;
    TF_LangMain window;
    window.show();
    window.openFiles({QString::fromLocal8Bit(argv[1])});

    QLineEdit* editLine = window.editLine();
    editLine->setFocus();
    for (int row = 0; row < 2; ++row) {
        editLine->selectAll();
        QTest::keyClicks(editLine, QString::fromLocal8Bit(argv[2]));
        QTest::keyClick(editLine, Qt::Key_Return);
        QCoreApplication::processEvents();
    }
    const RecoveryJournal journal(QFileInfo(QString::fromLocal8Bit(argv[1])).absoluteFilePath());
    while (!journalHoldsRows(journal, 2))
        QTest::qWait(20);
    std::puts("typed");
    std::fflush(stdout);
    return application.exec();
}
