// The translation memory on a PostgreSQL server, shared by a team. It holds
// the same units as a SQLite file and gives the same matches, since a lookup
// asks the server's trigram index what it asks the file's.
#pragma once

#include "MemoryStore.h"
#include "PgConnection.h"
#include "PgTrigramWriter.h"

#include <vector>

class PgMemoryStore : public MemoryStore
{
public:
    // Connects to the server at `location` (a libpq connection string) and
    // makes or upgrades the memory's tables there. Throws MemoryError, or
    // MemoryUnreachable when the server cannot be reached.
    explicit PgMemoryStore(const QString& location);

    void begin() override;
    void add(const MemoryUnit& unit) override;
    std::int64_t commit() override;
    void rollback() noexcept override;

    std::vector<MemoryMatch> lookup(const QString& source, const QString& sourceLanguage,
                                    const QString& targetLanguage, int minimum,
                                    int limit) const override;
    std::vector<MemoryUnit> search(const QString& words, int limit) const override;
    std::vector<LanguagePairCount> languagePairs() const override;
    void forEachUnit(const QString& sourceLanguage, const QString& targetLanguage,
                     const std::function<void(const MemoryUnit&)>& visit) const override;

private:
    void reconnectIfLost() const;
    void setUpSession() const;
    // Reads the answers to the units sent: which were new.
    void collectAdded();

    PgConnection m_connection;
    mutable bool m_addPrepared = false; // on this connection
    // The packed trigrams of each unit sent whose answer is not read yet.
    std::vector<std::vector<std::int64_t>> m_sentGrams;
    std::int64_t m_added = 0; // new units in the open transaction
    PgTrigramWriter m_trigrams;
};
