// Looks sources up in the translation memory on a thread of its own, with a
// connection of its own, so that typing and moving between rows never wait
// for the memory. Only the latest request counts: one made while a lookup
// runs replaces any request still waiting, and the answer to a request that
// a later one overtook is dropped.
#pragma once

#include "DocumentUnits.h"
#include "TranslationMemory.h"

#include <QObject>
#include <QThread>
#include <vector>

class SessionMemory;

class MemoryLookup : public QObject
{
    Q_OBJECT

public:
    explicit MemoryLookup(SessionMemory& memory, QObject* parent = nullptr);
    ~MemoryLookup() override;

    // Looks up the matches for `source`, the source text of table row `row`.
    // found() answers unless another request or cancel() comes first; no
    // lookup while the memory is off.
    void request(int row, const QString& source, const DocumentUnits::Languages& languages);
    // The latest request is answered no more. While the memory is off, a
    // server that went away is tried again (see SessionMemory::retryIfDue).
    void cancel();

signals:
    // The matches for the latest request, best first.
    void found(int row, const std::vector<MemoryMatch>& matches);

private:
    class Worker;
    struct Request;

    // The memory reopened or went off: the connection of the lookups follows.
    void memoryChanged();
    void deliver(quint64 ticket, int row, const std::vector<MemoryMatch>& matches);
    void fail(int generation, const QString& reason, bool serverAway);

    SessionMemory& m_memory;
    quint64 m_ticket = 0; // of the latest request
    int m_generation = 0; // counts the memory's openings and failures
    QThread m_thread;
    Worker* m_worker; // lives in m_thread, which deletes it
};
