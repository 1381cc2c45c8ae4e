// The translation memory in a SQLite file that several programs use at once
// (WAL), its units found again by similarity of the source.
#pragma once

#include "MemoryStore.h"
#include "SqliteFile.h"

#include <QByteArray>
#include <QHash>
#include <QStringList>
#include <memory>
#include <optional>

class SqliteMemoryStore : public MemoryStore
{
public:
    // Opens the memory at `path`, making it when missing. A file that is not
    // a memory, or is damaged, is renamed aside and a new memory is started
    // in its place; setAsideNotice() then says so. Throws MemoryError when no
    // memory can be opened there (a read-only or full disk).
    explicit SqliteMemoryStore(const QString& path);
    ~SqliteMemoryStore() override;
    SqliteMemoryStore(const SqliteMemoryStore&) = delete;
    SqliteMemoryStore& operator=(const SqliteMemoryStore&) = delete;

    QString setAsideNotice() const override { return m_setAsideNotice; }
    // Renames a damaged memory (with its log) to a new name beside it and
    // returns the notice that says so. Throws MemoryError when it cannot.
    static QString setAside(const MemoryDamaged& damage);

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
    class Statements;
    class Index;
    std::optional<std::vector<std::int64_t>> unitsHolding(const QStringList& terms) const;
    void open();
    void openWaiting();
    void createSchema();
    void exec(const char* sql) const;

    QString m_path;
    QString m_setAsideNotice;
    sqlite3* db() const { return m_file->handle(); }

    std::unique_ptr<SqliteFile> m_file;
    std::unique_ptr<Statements> m_statements; // of m_file, which outlives them
};
