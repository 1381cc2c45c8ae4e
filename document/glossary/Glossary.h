// The glossary: the agreed translations of terms, per language pair. It keeps
// its tables in the translation memory's SQLite file when it is given one,
// else in a file of its own, or on the memory's PostgreSQL server; either way
// through a connection of its own.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

struct GlossaryTerm
{
    QString source;
    QStringList translations; // one or more
    QString note;
    bool caseSensitive = false;
};

// BCP 47 codes ("en", "pt-BR"); an empty one stands for any language.
struct LanguagePair
{
    QString source;
    QString target;
};

// Whether two codes name the same language, one perhaps more narrowly:
// "de" and "de-AT" do, "de-DE" and "de-AT" do not. An empty code names any.
bool sameLanguage(const QString& a, const QString& b);

// A glossary that cannot be opened, read or written; the text names its file.
class GlossaryError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// Where the terms are kept: a SQLite file or a PostgreSQL server.
class GlossaryStore
{
public:
    virtual ~GlossaryStore() = default;
    // Adding runs in a transaction, as Glossary::Transaction describes.
    virtual void begin() = 0;
    virtual bool add(const LanguagePair& pair, const GlossaryTerm& term) = 0;
    virtual void commit() = 0;
    virtual void rollback() noexcept = 0;
    // Every term, by pair and then by source term.
    virtual void forEachTerm(
        const std::function<void(const LanguagePair&, const GlossaryTerm&)>& visit) const = 0;
    virtual std::vector<LanguagePair> languagePairs() const = 0;
};

class Glossary
{
public:
    // Opens the glossary at `path`: a translation memory's file, which gets
    // the glossary's tables beside its own, or a glossary's own file, made
    // when missing, or a memory's server (a PostgreSQL connection string).
    // Throws GlossaryError for any other file, or a server it cannot use.
    explicit Glossary(const QString& path);
    // glossary.sqlite in the program's data folder once it exists, else the
    // memory's file when that exists, else glossary.sqlite: a glossary stays
    // where it was started.
    static QString defaultPath();
    ~Glossary();
    Glossary(const Glossary&) = delete;
    Glossary& operator=(const Glossary&) = delete;

    const QString& path() const { return m_path; }

    // Adds terms, all or none: nothing is stored unless commit() is reached.
    class Transaction
    {
    public:
        explicit Transaction(Glossary& glossary);
        ~Transaction(); // rolls back unless committed
        Transaction(const Transaction&) = delete;
        Transaction& operator=(const Transaction&) = delete;
        // Whether the term was new. A term the pair holds already (the same
        // source) gets the translations it lacks, the note when one is given,
        // and the case rule given.
        bool add(const LanguagePair& pair, const GlossaryTerm& term);
        void commit();

    private:
        GlossaryStore& m_store;
        bool m_open = true;
    };

    // The terms of the pairs that `pair` names (see sameLanguage), by pair
    // and then by source term.
    void
    forEachTerm(const LanguagePair& pair,
                const std::function<void(const LanguagePair&, const GlossaryTerm&)>& visit) const;
    std::vector<GlossaryTerm> terms(const LanguagePair& pair) const;
    std::vector<LanguagePair> languagePairs() const;

private:
    QString m_path;
    std::unique_ptr<GlossaryStore> m_store;
};
