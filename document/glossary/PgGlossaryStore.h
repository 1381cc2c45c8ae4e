// The glossary on the memory's PostgreSQL server, in tables beside the
// memory's, for a team that shares both.
#pragma once

#include "Glossary.h"
#include "PgConnection.h"

class PgGlossaryStore : public GlossaryStore
{
public:
    // Connects to `location` and makes or upgrades the tables there.
    // Throws GlossaryError.
    explicit PgGlossaryStore(const QString& location);

    void begin() override;
    bool add(const LanguagePair& pair, const GlossaryTerm& term) override;
    void commit() override;
    void rollback() noexcept override;
    void forEachTerm(
        const std::function<void(const LanguagePair&, const GlossaryTerm&)>& visit) const override;
    std::vector<LanguagePair> languagePairs() const override;

private:
    PgConnection m_connection;
};
