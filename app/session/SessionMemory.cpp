#include "SessionMemory.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <utility>

namespace {

// How long a server that went away is left alone before it is tried again.
constexpr int RetryPause = 3000; // milliseconds

} // namespace

SessionMemory::SessionMemory(QObject* parent) : QObject(parent)
{
    m_writes.setMaxThreadCount(1);
}

SessionMemory::~SessionMemory()
{
    // What a save handed over is stored before the program ends.
    m_writes.waitForDone();
}

void SessionMemory::open(const QString& path)
{
    waitForWrites();
    m_memory.reset();
    m_path = path;
    m_failed = false;
    m_serverAway = false;
    if (TranslationMemory::isServer(path)) {
        // Reaching a server may take a while: the window goes on meanwhile,
        // and the memory is on once the server answered.
        reachServer();
        return;
    }
    QDir().mkpath(QFileInfo(path).absolutePath()); // the data folder of a first start
    try {
        m_memory = std::make_unique<TranslationMemory>(path);
    } catch (const MemoryUnreachable& error) {
        turnOff(QString::fromUtf8(error.what()), true);
        return;
    } catch (const MemoryError& error) {
        turnOff(QString::fromUtf8(error.what()));
        return;
    }
    if (!m_memory->setAsideNotice().isEmpty())
        emit notice(m_memory->setAsideNotice());
    emit opened();
}

void SessionMemory::add(std::vector<MemoryUnit> units)
{
    if (!m_memory || units.empty())
        return;
    // The pool's thread has a connection of its own: SQLite's are not shared.
    m_writes.start([this, path = m_path, units = std::move(units)] {
        try {
            TranslationMemory memory(path);
            memory.add(units);
        } catch (const MemoryError& error) {
            const QString reason = QString::fromUtf8(error.what());
            const bool serverAway = dynamic_cast<const MemoryUnreachable*>(&error) != nullptr;
            QMetaObject::invokeMethod(this, [this, path, reason, serverAway] {
                if (path == m_path)
                    turnOff(reason, serverAway);
            });
        }
    });
}

void SessionMemory::waitForWrites()
{
    m_writes.waitForDone();
    // A failure reported by a write just done reaches the window now.
    QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
}

void SessionMemory::turnOff(const QString& reason, bool serverAway)
{
    m_memory.reset();
    m_serverAway = serverAway;
    m_sinceTry.start();
    if (!std::exchange(m_failed, true))
        emit turnedOff(tr("The translation memory %1 is turned off: %2")
                           .arg(TranslationMemory::shownLocation(m_path), reason));
}

void SessionMemory::retryIfDue()
{
    if (m_memory || !m_serverAway || m_retrying || !m_sinceTry.hasExpired(RetryPause))
        return;
    reachServer();
}

void SessionMemory::reachServer()
{
    m_retrying = true;
    // Off the window's thread: reaching a server may take a while.
    m_writes.start([this, path = m_path] {
        std::optional<Failure> failure;
        try {
            TranslationMemory memory(path);
        } catch (const MemoryError& error) {
            failure = Failure{QString::fromUtf8(error.what()),
                              dynamic_cast<const MemoryUnreachable*>(&error) != nullptr};
        }
        QMetaObject::invokeMethod(this, [this, path, failure] {
            m_retrying = false;
            m_sinceTry.start();
            if (path != m_path || m_memory)
                return;
            if (!failure)
                comeBack();
            else if (!m_failed) // the first try since open(); later ones are silent
                turnOff(failure->reason, failure->serverAway);
        });
    });
}

void SessionMemory::comeBack()
{
    try {
        m_memory = std::make_unique<TranslationMemory>(m_path);
    } catch (const MemoryError&) {
        return; // gone again: tried later
    }
    m_failed = false;
    m_serverAway = false;
    emit opened();
}
