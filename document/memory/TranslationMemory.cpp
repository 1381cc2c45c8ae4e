#include "TranslationMemory.h"

#include "PgMemoryStore.h"
#include "ServerLocation.h"
#include "SqliteMemoryStore.h"

#include <QDir>
#include <QStandardPaths>

namespace {

std::unique_ptr<MemoryStore> storeAt(const QString& location)
{
    if (ServerLocation::isServer(location))
        return std::make_unique<PgMemoryStore>(location);
    return std::make_unique<SqliteMemoryStore>(location);
}

} // namespace

MemoryDamaged::MemoryDamaged(const QString& path, const QString& reason)
    : MemoryError((path + QStringLiteral(": ") + reason).toStdString()), m_path(path),
      m_reason(reason)
{}

TranslationMemory::TranslationMemory(const QString& location)
    : m_path(location), m_store(storeAt(location))
{}

TranslationMemory::~TranslationMemory() = default;

QString TranslationMemory::defaultPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) +
           QStringLiteral("/memory.sqlite");
}

bool TranslationMemory::isServer(const QString& location)
{
    return ServerLocation::isServer(location);
}

QString TranslationMemory::shownLocation(const QString& location)
{
    return isServer(location) ? ServerLocation::shown(location)
                              : QDir::toNativeSeparators(location);
}

QString TranslationMemory::setAside(const MemoryDamaged& damage)
{
    return SqliteMemoryStore::setAside(damage);
}

std::int64_t TranslationMemory::add(std::span<const MemoryUnit> units)
{
    for (int attempt = 1;; ++attempt) {
        try {
            Transaction transaction(*this);
            for (const MemoryUnit& unit : units)
                transaction.add(unit);
            return transaction.commit();
        } catch (const MemoryConflict&) {
            if (attempt == MostAttempts)
                throw;
        }
    }
}

// Holds a reference to the memory's store, so the memory must outlive the transaction.
TranslationMemory::Transaction::Transaction(TranslationMemory& memory) : m_store(*memory.m_store)
{
    // When this throws, the object was never made and its destructor does not run, so no rollback
    // follows a transaction that did not open.
    m_store.begin();
}

TranslationMemory::Transaction::~Transaction()
{
    if (m_open)
        m_store.rollback();
}

void TranslationMemory::Transaction::add(const MemoryUnit& unit)
{
    m_store.add(unit);
}

std::int64_t TranslationMemory::Transaction::commit()
{
    const std::int64_t added = m_store.commit();
    m_open = false;
    return added;
}

std::vector<MemoryMatch> TranslationMemory::lookup(const QString& source,
                                                   const QString& sourceLanguage,
                                                   const QString& targetLanguage, int minimum,
                                                   int limit) const
{
    return m_store->lookup(source, sourceLanguage, targetLanguage, minimum, limit);
}

std::vector<MemoryUnit> TranslationMemory::search(const QString& words, int limit) const
{
    return m_store->search(words, limit);
}

std::vector<LanguagePairCount> TranslationMemory::languagePairs() const
{
    return m_store->languagePairs();
}

void TranslationMemory::forEachUnit(const QString& sourceLanguage, const QString& targetLanguage,
                                    const std::function<void(const MemoryUnit&)>& visit) const
{
    m_store->forEachUnit(sourceLanguage, targetLanguage, visit);
}
