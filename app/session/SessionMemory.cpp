#include "SessionMemory.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <utility>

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
    QDir().mkpath(QFileInfo(path).absolutePath()); // the data folder of a first start
    try {
        m_memory = std::make_unique<TranslationMemory>(path);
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
            QMetaObject::invokeMethod(this, [this, path, reason] {
                if (path == m_path)
                    turnOff(reason);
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

void SessionMemory::turnOff(const QString& reason)
{
    m_memory.reset();
    if (!std::exchange(m_failed, true))
        emit turnedOff(tr("The translation memory %1 is turned off: %2").arg(m_path, reason));
}
