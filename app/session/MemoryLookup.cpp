#include "MemoryLookup.h"

#include "SessionMemory.h"

#include <QMutex>
#include <memory>
#include <optional>
#include <utility>

struct MemoryLookup::Request
{
    quint64 ticket;
    int row;
    QString source;
    DocumentUnits::Languages languages;
    QString path;
    int generation; // of the memory at `path` when asked
};

// Runs in the lookup thread; the window's thread hands it requests through
// one waiting place, so that quick moves over many rows cost one lookup.
class MemoryLookup::Worker : public QObject
{
public:
    explicit Worker(MemoryLookup& owner) : m_owner(owner) {}

    // Called from the window's thread.
    void post(Request request)
    {
        QMutexLocker lock(&m_mutex);
        m_waiting = std::move(request);
        if (!std::exchange(m_busy, true))
            QMetaObject::invokeMethod(this, &Worker::work, Qt::QueuedConnection);
    }

    // Called from the window's thread.
    void dropWaiting()
    {
        QMutexLocker lock(&m_mutex);
        m_waiting.reset();
    }

    void closeConnection() { m_connection.reset(); }

private:
    void work()
    {
        while (std::optional<Request> request = takeWaiting())
            lookUp(*request);
    }

    std::optional<Request> takeWaiting()
    {
        QMutexLocker lock(&m_mutex);
        std::optional<Request> request = std::exchange(m_waiting, std::nullopt);
        m_busy = request.has_value();
        return request;
    }

    void lookUp(const Request& request)
    {
        MemoryLookup* owner = &m_owner;
        try {
            if (!m_connection || m_generation != request.generation) {
                m_connection.reset();
                m_connection = std::make_unique<TranslationMemory>(request.path);
                m_generation = request.generation;
            }
            std::vector<MemoryMatch> matches = m_connection->lookup(
                request.source, request.languages.source, request.languages.target);
            QMetaObject::invokeMethod(
                owner, [owner, ticket = request.ticket, row = request.row,
                        matches = std::move(matches)] { owner->deliver(ticket, row, matches); });
        } catch (const MemoryError& error) {
            m_connection.reset();
            QMetaObject::invokeMethod(
                owner,
                [owner, generation = request.generation, reason = QString::fromUtf8(error.what()),
                 serverAway = dynamic_cast<const MemoryUnreachable*>(&error) != nullptr] {
                    owner->fail(generation, reason, serverAway);
                });
        }
    }

    MemoryLookup& m_owner;
    QMutex m_mutex;
    std::optional<Request> m_waiting; // guarded by m_mutex
    bool m_busy = false;              // guarded by m_mutex: work() is posted or running
    // Used in the lookup thread only.
    std::unique_ptr<TranslationMemory> m_connection;
    int m_generation = 0;
};

MemoryLookup::MemoryLookup(SessionMemory& memory, QObject* parent)
    : QObject(parent), m_memory(memory), m_worker(new Worker(*this))
{
    m_thread.setObjectName(QStringLiteral("MemoryLookup"));
    m_worker->moveToThread(&m_thread);
    connect(&m_thread, &QThread::finished, m_worker, &QObject::deleteLater);
    connect(&m_memory, &SessionMemory::opened, this, &MemoryLookup::memoryChanged);
    connect(&m_memory, &SessionMemory::turnedOff, this, &MemoryLookup::memoryChanged);
    m_thread.start();
}

MemoryLookup::~MemoryLookup()
{
    // At most the lookup under way is waited for.
    m_worker->dropWaiting();
    m_thread.quit();
    m_thread.wait();
}

void MemoryLookup::request(int row, const QString& source,
                           const DocumentUnits::Languages& languages)
{
    ++m_ticket;
    if (!m_memory.isOn()) {
        m_worker->dropWaiting();
        return;
    }
    m_worker->post({m_ticket, row, source, languages, m_memory.path(), m_generation});
}

void MemoryLookup::cancel()
{
    ++m_ticket;
    m_worker->dropWaiting();
    // The pane cancels while the memory is off: a server may be back.
    m_memory.retryIfDue();
}

void MemoryLookup::memoryChanged()
{
    ++m_generation;
    if (!m_memory.isOn())
        QMetaObject::invokeMethod(m_worker, &Worker::closeConnection, Qt::QueuedConnection);
}

void MemoryLookup::deliver(quint64 ticket, int row, const std::vector<MemoryMatch>& matches)
{
    if (ticket == m_ticket)
        emit found(row, matches);
}

void MemoryLookup::fail(int generation, const QString& reason, bool serverAway)
{
    // A failure of a memory since replaced is no news.
    if (generation == m_generation)
        m_memory.turnOff(reason, serverAway);
}
