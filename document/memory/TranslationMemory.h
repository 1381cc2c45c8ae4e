// The translation memory: every unit of source text and translation a
// translator saved or imported, found again by similarity of the source. It
// lives in a SQLite file of this machine or, for a team, on a PostgreSQL
// server; either gives the same results.
#pragma once

#include "MemoryStore.h"

#include <QString>
#include <memory>
#include <span>
#include <vector>

class TranslationMemory
{
public:
    static constexpr int DefaultMinimum = 75;
    // How often a transaction that another program's crossed is sent in all.
    static constexpr int MostAttempts = 3;

    // Opens the memory at `location`: a PostgreSQL connection string
    // ("postgresql://...", "postgres://..." or "key=value ..."), else a file
    // path. A file is made when missing; a file that is not a memory, or is
    // damaged, is renamed aside and a new memory is started in its place,
    // and setAsideNotice() then says so. A server gets the memory's tables
    // on first use. Throws MemoryError when no memory can be opened there.
    explicit TranslationMemory(const QString& location);
    // memory.sqlite in the program's data folder, beside the folder of the
    // recovery journals; the application's names must be set.
    static QString defaultPath();
    ~TranslationMemory();
    TranslationMemory(const TranslationMemory&) = delete;
    TranslationMemory& operator=(const TranslationMemory&) = delete;

    // The location as given.
    const QString& path() const { return m_path; }
    // Whether `location` names a server rather than a file.
    static bool isServer(const QString& location);
    // A location as messages show it: a server's without its password.
    static QString shownLocation(const QString& location);
    // Empty unless the file found at `path` was set aside.
    QString setAsideNotice() const { return m_store->setAsideNotice(); }
    // Renames a damaged memory (with its log) to a new name beside it and
    // returns the notice that says so. Throws MemoryError when it cannot.
    static QString setAside(const MemoryDamaged& damage);

    // Adds units in one transaction, and returns how many were new: a unit
    // whose source, translation and languages the memory holds already only
    // counts one more use. A transaction that another program's crossed is
    // tried again.
    std::int64_t add(std::span<const MemoryUnit> units);

    // Adds units one by one, all or none: nothing is stored unless commit()
    // is reached. Other programs' writes wait until then.
    class Transaction
    {
    public:
        explicit Transaction(TranslationMemory& memory);
        ~Transaction(); // rolls back unless committed
        Transaction(const Transaction&) = delete;
        Transaction& operator=(const Transaction&) = delete;
        void add(const MemoryUnit& unit);
        // How many of the units were new to the memory.
        std::int64_t commit();

    private:
        MemoryStore& m_store;
        bool m_open = true;
    };

    // The units whose source is at least `minimum` similar to `source`, best
    // first, at most `limit`.
    std::vector<MemoryMatch> lookup(const QString& source, const QString& sourceLanguage,
                                    const QString& targetLanguage, int minimum = DefaultMinimum,
                                    int limit = 9) const;

    // Concordance: units whose source or translation holds every word of
    // `words` (or the phrase, when it is quoted), compared as lookups compare.
    std::vector<MemoryUnit> search(const QString& words, int limit) const;

    std::vector<LanguagePairCount> languagePairs() const;

    // Every unit of a language pair (either side may be empty for any), in
    // the order they were added, for export.
    void forEachUnit(const QString& sourceLanguage, const QString& targetLanguage,
                     const std::function<void(const MemoryUnit&)>& visit) const;

private:
    QString m_path;
    std::unique_ptr<MemoryStore> m_store;
};
