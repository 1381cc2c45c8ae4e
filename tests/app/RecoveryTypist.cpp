// A translator who is about to lose the work, in one of two ways, says so on
// standard output once the recovery journal holds it, and then waits to be
// killed:
//   recovery_typist FILE TEXT
//       opens FILE and types TEXT into the first row and the row after it;
//       says "typed".
//   recovery_typist --update NEW_ORIGINAL OLD_ORIGINAL OLD_DESTINATION
//       opens NEW_ORIGINAL and updates the old translation to it; says
//       "updated".
// Or one who types as told, while the test does to it what it likes:
//   recovery_typist --typing FILE
//       opens FILE and says "opened"; then types each line "ROW TEXT" read
//       from standard input into that row and says "typed". Says
//       "status: MESSAGE" for each new message of the status bar, and
//       "journal failed" each time the session reports that.
#include "LineEditor.h"
#include "RecoveryJournal.h"
#include "StringGrid.h"
#include "langmain.h"

#include <QApplication>
#include <QFile>
#include <QSocketNotifier>
#include <QStatusBar>
#include <QTest>
#include <csignal>
#include <cstdio>
#include <memory>
#include <set>
#include <unistd.h>

namespace {

void waitForJournal(const QString& documentPath, int rows)
{
    const RecoveryJournal journal(RecoveryJournal::fileKey(documentPath));
    for (;;) {
        std::set<int> journaled;
        for (const RecoveryJournal::Change& change : journal.read().changes)
            journaled.insert(change.row);
        if (int(journaled.size()) >= rows)
            return;
        QTest::qWait(20);
    }
}

void say(const QByteArray& words)
{
    std::puts(words.constData());
    std::fflush(stdout);
}

// Replaces the current row's translation, then goes to the next row.
void typeIntoCurrentRow(TF_LangMain& window, const QString& text)
{
    LineEditor* editLine = window.editLine();
    editLine->setFocus();
    editLine->selectAll();
    QTest::keyClicks(editLine, text);
    QTest::keyClick(editLine, Qt::Key_Return);
    QCoreApplication::processEvents();
}

void typeIntoTwoRows(TF_LangMain& window, const QString& path, const QString& text)
{
    window.openFiles({path});
    for (int row = 0; row < 2; ++row)
        typeIntoCurrentRow(window, text);
    waitForJournal(path, 2);
    say("typed");
}

// Types the lines "ROW TEXT" that come on standard input.
class TypingOrders : public QObject
{
public:
    explicit TypingOrders(TF_LangMain& window)
        : m_window(window), m_notifier(STDIN_FILENO, QSocketNotifier::Read)
    {
        connect(&m_notifier, &QSocketNotifier::activated, this, &TypingOrders::read);
    }

private:
    void read()
    {
        char buffer[4096];
        const ssize_t count = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (count <= 0) {
            m_notifier.setEnabled(false);
            return;
        }
        m_pending.append(buffer, count);
        for (qsizetype end; (end = m_pending.indexOf('\n')) >= 0;) {
            const QString order = QString::fromUtf8(m_pending.left(end));
            m_pending.remove(0, end + 1);
            const qsizetype space = order.indexOf(u' ');
            m_window.grid()->setCurrentRow(order.left(space).toInt());
            typeIntoCurrentRow(m_window, order.mid(space + 1));
            say("typed");
        }
    }

    TF_LangMain& m_window;
    QSocketNotifier m_notifier;
    QByteArray m_pending;
};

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

std::unique_ptr<TypingOrders> typeAsTold(TF_LangMain& window, const QString& path)
{
    QObject::connect(window.statusBar(), &QStatusBar::messageChanged, [](const QString& message) {
        if (!message.isEmpty())
            say("status: " + message.toUtf8());
    });
    // The status bar does not show a message again that it shows already.
    QObject::connect(&window.session(), &TranslationSession::recoveryJournalFailed,
                     [] { say("journal failed"); });
    window.openFiles({path});
    auto orders = std::make_unique<TypingOrders>(window);
    say("opened");
    return orders;
}

} // namespace

int main(int argc, char* argv[])
{
    // A test may limit the size of the files this process writes: a write
    // past the limit is to fail, as on a full disk, not to end the process.
    std::signal(SIGXFSZ, SIG_IGN);
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("lgbtranslate"));
    const QStringList arguments = QApplication::arguments().mid(1);
    TF_LangMain window;
    window.show();
    std::unique_ptr<TypingOrders> orders;
    if (arguments.size() == 2 && arguments[0] == QLatin1String("--typing")) {
        orders = typeAsTold(window, arguments[1]);
    } else if (arguments.size() == 2) {
        typeIntoTwoRows(window, arguments[0], arguments[1]);
    } else if (arguments.size() == 4 && arguments[0] == QLatin1String("--update")) {
        update(window, arguments[1], arguments[2], arguments[3]);
    } else {
        return 64;
    }
    return application.exec();
}
