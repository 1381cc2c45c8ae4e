// The translation memory: every unit of source text and translation a
// translator saved or imported, in a SQLite file that several programs use at
// once (WAL), found again by similarity of the source.
#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <vector>

struct sqlite3;

struct MemoryUnit
{
    QString source;
    QString translation;
    QString sourceLanguage; // BCP 47: "en", "pt-BR"
    QString targetLanguage;
    QString originFile; // where it came from; empty when unknown
    QString originSection;
    QString originItem;
    std::int64_t added = 0; // seconds since the epoch; 0 when adding: now
    std::int64_t changed = 0;
    int useCount = 1;
};

struct MemoryMatch
{
    int similarity; // 0 to 100
    MemoryUnit unit;
};

struct LanguagePairCount
{
    QString sourceLanguage;
    QString targetLanguage;
    std::int64_t units;
};

// A memory that cannot be opened, read or written; the text names its file.
class MemoryError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// The file is damaged, or not a memory. Opening sets such a file aside by
// itself; damage found later is for the caller to set aside.
class MemoryDamaged : public MemoryError
{
public:
    MemoryDamaged(const QString& path, const QString& reason);
    const QString& path() const { return m_path; }
    const QString& reason() const { return m_reason; }

private:
    QString m_path;
    QString m_reason;
};

class TranslationMemory
{
public:
    static constexpr int DefaultMinimum = 75;

    // Opens the memory at `path`, making it when missing. A file that is not
    // a memory, or is damaged, is renamed aside and a new memory is started
    // in its place; setAsideNotice() then says so. Throws MemoryError when no
    // memory can be opened there (a read-only or full disk).
    explicit TranslationMemory(const QString& path);
    // memory.sqlite in the program's data folder, beside the folder of the
    // recovery journals; the application's names must be set.
    static QString defaultPath();
    ~TranslationMemory();
    TranslationMemory(const TranslationMemory&) = delete;
    TranslationMemory& operator=(const TranslationMemory&) = delete;

    const QString& path() const { return m_path; }
    // Empty unless the file found at `path` was set aside.
    const QString& setAsideNotice() const { return m_setAsideNotice; }
    // Renames a damaged memory (with its log) to a new name beside it and
    // returns the notice that says so. Throws MemoryError when it cannot.
    static QString setAside(const MemoryDamaged& damage);

    // Adds units in one transaction: a unit whose source, translation and
    // languages the memory holds already only counts one more use.
    void add(std::span<const MemoryUnit> units);

    // Adds units one by one, all or none: nothing is stored unless commit()
    // is reached. Other programs' writes wait until then.
    class Transaction
    {
    public:
        explicit Transaction(TranslationMemory& memory);
        ~Transaction(); // rolls back unless committed
        Transaction(const Transaction&) = delete;
        Transaction& operator=(const Transaction&) = delete;
        // Whether the unit was new to the memory.
        bool add(const MemoryUnit& unit);
        void commit();

    private:
        TranslationMemory& m_memory;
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
    class Statements;
    class Matches;
    std::optional<std::vector<std::int64_t>> unitsHolding(const QStringList& terms) const;
    // The units of each trigram of a comparable text that any unit holds.
    QHash<QByteArray, std::int64_t> trigramCounts(const QString& comparableText) const;
    int findByPieces(Matches& matches, const QHash<QByteArray, std::int64_t>& counts) const;
    // `budgetShare`: 1 for the whole budget of postings and comparisons, 2 for half.
    void findByRareTrigrams(Matches& matches, const QHash<QByteArray, std::int64_t>& counts,
                            int budgetShare) const;
    void open();
    void openWaiting();
    void createSchema();
    void exec(const char* sql) const;

    QString m_path;
    QString m_setAsideNotice;
    sqlite3* m_db = nullptr;
    std::unique_ptr<Statements> m_statements;
};
