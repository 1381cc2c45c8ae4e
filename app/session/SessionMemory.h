// The translation memory as a window uses it: one file or server for the
// session, what a save adds written in the background so that saving never
// waits for it, and turned off with one message when its disk refuses it or
// its server goes away; translating and saving go on without it. A server
// is tried again now and then, and the memory is back once it answers.
#pragma once

#include "TranslationMemory.h"

#include <QElapsedTimer>
#include <QObject>
#include <QThreadPool>
#include <memory>
#include <optional>
#include <vector>

class SessionMemory : public QObject
{
    Q_OBJECT

public:
    explicit SessionMemory(QObject* parent = nullptr);
    ~SessionMemory() override;

    // Uses the memory at `path` from now on; opening a damaged file sets it
    // aside (notice()) and starts a new one. A server is reached in the
    // background: opened() or turnedOff() follow. Waits for the writes to
    // the memory used until now.
    void open(const QString& path);
    bool isOn() const { return m_memory != nullptr; }
    // The file or server of the memory in use, or of the one turned off.
    const QString& path() const { return m_path; }
    // For short reads on the window's thread; null while the memory is off.
    const TranslationMemory* memory() const { return m_memory.get(); }

    // Stores units in the background, all or none; nothing while off.
    void add(std::vector<MemoryUnit> units);
    // Returns once every add() so far is stored or has failed.
    void waitForWrites();
    // The memory failed for `reason`: it is off until open() succeeds or,
    // when its server went away, until a later try reaches the server.
    void turnOff(const QString& reason, bool serverAway = false);
    // While a server that went away is off: tries it again in the
    // background, at most once in a while. Lookups and saves call it.
    void retryIfDue();

signals:
    // open() succeeded: a memory is in use, maybe another one.
    void opened();
    // The memory went off; said once per failure.
    void turnedOff(const QString& message);
    // The file at the memory's place was damaged and is set aside.
    void notice(const QString& text);

private:
    struct Failure
    {
        QString reason;
        bool serverAway;
    };
    // Tries the server in the background; comeBack() once it answers.
    void reachServer();
    void comeBack();

    QString m_path;
    std::unique_ptr<TranslationMemory> m_memory;
    bool m_failed = false; // since the last open()
    bool m_serverAway = false;
    bool m_retrying = false;
    QElapsedTimer m_sinceTry;
    // One thread, so that the writes of successive saves keep their order.
    QThreadPool m_writes;
};
