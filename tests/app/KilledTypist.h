// The recovery typist run in a process of its own and killed with SIGKILL
// once it says it has done its work, as a crash or a power cut would end the
// program: nothing of it gets to run after that.
#pragma once

#include <QByteArray>
#include <QStringList>

class QTemporaryDir;

// Puts the recovery journals of this test process, and of the typists it
// starts, into `folder`, under the program's own name; false when the folder
// could not be made.
bool ShareDataHomeWithTypists(const QTemporaryDir& folder);

// Runs recovery_typist with `arguments`; true when it said `word` (e.g.
// "typed") and died of the kill. Says on the test log what went wrong.
bool RunTypistUntilKilled(const QStringList& arguments, const QByteArray& word);
