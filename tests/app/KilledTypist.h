// The recovery typist run in a process of its own and killed with SIGKILL
// once it says it has done its work, as a crash or a power cut would end the
// program: nothing of it gets to run after that.
#pragma once

#include <QByteArray>
#include <QList>
#include <QProcess>
#include <QStringList>

class QTemporaryDir;

// A recovery typist that runs until it is killed, and meanwhile types what it
// is told ("--typing FILE") while the test looks on or does it harm.
class LiveTypist
{
public:
    explicit LiveTypist(const QStringList& arguments);
    ~LiveTypist();

    // Waits for a line that starts with `start`; false when none came.
    bool waitForLine(const QByteArray& start);
    // Every line it said, in order.
    const QList<QByteArray>& lines() const { return m_lines; }
    // Types `text` into `row` and waits until that is done.
    bool type(int row, const QString& text);
    // Lets it write files up to `bytes` long only, as if the disk were full
    // beyond; a negative size lifts the limit.
    bool limitFileSize(qint64 bytes);
    // Kills it with SIGKILL; true when it was running until then.
    bool kill();

private:
    QProcess m_process;
    QList<QByteArray> m_lines;
    qsizetype m_read = 0; // lines already matched by waitForLine
};

// Puts the recovery journals of this test process, and of the typists it
// starts, into `folder`, under the program's own name; false when the folder
// could not be made.
bool ShareDataHomeWithTypists(const QTemporaryDir& folder);

// Runs recovery_typist with `arguments`; true when it said `word` (e.g.
// "typed") and died of the kill. Says on the test log what went wrong.
bool RunTypistUntilKilled(const QStringList& arguments, const QByteArray& word);
