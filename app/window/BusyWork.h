// Work that the window waits for without freezing: it runs on another
// thread behind a modal progress dialog.
#pragma once

#include "ActivationKeeper.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <QFutureWatcher>
#include <QProgressDialog>
#include <QtConcurrent>
#include <exception>
#include <optional>

namespace BusyWork {

// Stands over the window while work that cannot be stopped halfway runs:
// Esc and closing leave it up.
class BusyDialog : public QProgressDialog
{
public:
    BusyDialog(const QString& label, QWidget* window)
        : QProgressDialog(label, QString(), 0, 0, window)
    {
        setObjectName(QStringLiteral("MemoryBusyDialog"));
        setWindowModality(Qt::ApplicationModal);
        setMinimumDuration(0);
    }
    void reject() override {}

protected:
    void closeEvent(QCloseEvent* event) override { event->ignore(); }
};

// Runs `work` on another thread behind a modal progress dialog, so that the
// window repaints and takes no commands meanwhile; returns what it returns
// and throws what it throws. The work must not touch the window's objects:
// it opens a connection of its own to the memory or the glossary.
template <typename Work> auto runWithProgress(const QString& label, QWidget* window, Work work)
{
    using Result = decltype(work());
    std::exception_ptr failure;
    QFutureWatcher<std::optional<Result>> watcher;
    QEventLoop waiting;
    QObject::connect(&watcher, &QFutureWatcherBase::finished, &waiting, &QEventLoop::quit);
    watcher.setFuture(QtConcurrent::run([&work, &failure]() -> std::optional<Result> {
        try {
            return work();
        } catch (...) {
            failure = std::current_exception();
            return std::nullopt;
        }
    }));
    // Declared first, it acts once the dialog is gone.
    const ActivationKeeper activation(window);
    BusyDialog busy(label, window);
    busy.show();
    if (!watcher.isFinished())
        waiting.exec();
    watcher.waitForFinished();
    if (failure)
        std::rethrow_exception(failure);
    return *watcher.result();
}

} // namespace BusyWork
