// The translation memory on a PostgreSQL server, shared by a team: the same
// units and the same matches as in a SQLite file. Candidates come from a
// trigram index (pg_trgm); they are ranked here, as the file's are.
#pragma once

#include "MemoryStore.h"
#include "PgConnection.h"

class PgMemoryStore : public MemoryStore
{
public:
    // Connects to the server at `location` (a libpq connection string) and
    // makes or upgrades the memory's tables there. Throws MemoryError, or
    // MemoryUnreachable when the server cannot be reached.
    explicit PgMemoryStore(const QString& location);

    void begin() override;
    bool add(const MemoryUnit& unit) override;
    void commit() override;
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

    PgConnection m_connection;
};
