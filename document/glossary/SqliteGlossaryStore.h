// The glossary in SQLite: in a translation memory's file, beside its tables,
// or in a file of its own.
#pragma once

#include "Glossary.h"
#include "SqliteFile.h"

#include <memory>

class SqliteGlossaryStore : public GlossaryStore
{
public:
    explicit SqliteGlossaryStore(const QString& path);
    ~SqliteGlossaryStore() override;
    SqliteGlossaryStore(const SqliteGlossaryStore&) = delete;
    SqliteGlossaryStore& operator=(const SqliteGlossaryStore&) = delete;

    void begin() override;
    bool add(const LanguagePair& pair, const GlossaryTerm& term) override;
    void commit() override;
    void rollback() noexcept override;
    void forEachTerm(
        const std::function<void(const LanguagePair&, const GlossaryTerm&)>& visit) const override;
    std::vector<LanguagePair> languagePairs() const override;

private:
    class Statements;
    void open();
    void exec(const char* sql) const;
    [[noreturn]] void fail() const;

    sqlite3* db() const { return m_file->handle(); }

    QString m_path;
    std::unique_ptr<SqliteFile> m_file;
    std::unique_ptr<Statements> m_statements; // of m_file, which outlives them
};
