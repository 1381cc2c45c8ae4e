// What a translation memory keeps, and the operations every place that keeps
// one offers: a SQLite file of one machine or a team's database server.
#pragma once

#include <QString>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <vector>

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

// A memory that cannot be opened, read or written; the text names its file
// or server (never with a password).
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

// The memory's server cannot be reached (any more): the memory is off until
// it can be again.
class MemoryUnreachable : public MemoryError
{
public:
    using MemoryError::MemoryError;
};

// Another program's writes crossed those of this transaction, so that one
// of the two had to be undone: nothing of it is stored, and it may be tried
// again.
class MemoryConflict : public MemoryError
{
public:
    using MemoryError::MemoryError;
};

class MemoryStore
{
public:
    virtual ~MemoryStore() = default;

    // Empty unless what was found at the location had to be set aside.
    virtual QString setAsideNotice() const { return {}; }

    // Adding runs in a transaction: all or none, others' writes wait for it
    // where they would conflict. A unit whose source, translation and
    // languages the memory holds already only counts one more use. A store
    // may send what add() is given later, with others: commit() says how
    // many of the units were new.
    virtual void begin() = 0;
    virtual void add(const MemoryUnit& unit) = 0;
    virtual std::int64_t commit() = 0;
    virtual void rollback() noexcept = 0;

    virtual std::vector<MemoryMatch> lookup(const QString& source, const QString& sourceLanguage,
                                            const QString& targetLanguage, int minimum,
                                            int limit) const = 0;
    virtual std::vector<MemoryUnit> search(const QString& words, int limit) const = 0;
    virtual std::vector<LanguagePairCount> languagePairs() const = 0;
    virtual void forEachUnit(const QString& sourceLanguage, const QString& targetLanguage,
                             const std::function<void(const MemoryUnit&)>& visit) const = 0;
};
