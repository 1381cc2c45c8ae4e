/*
 * Opens a glossary on one of two stores, chosen by the form of its location, and passes reads and
 * writes on to it. Reading adds a filter by language pair, and terms are added through a
 * Transaction that rolls the store back unless it was committed.
 */
#include "Glossary.h"

#include "PgGlossaryStore.h"
#include "SqliteGlossaryStore.h"
#include "TranslationMemory.h"

#include <QFileInfo>
#include <QStandardPaths>

namespace {

std::unique_ptr<GlossaryStore> storeAt(const QString& location)
{
    if (TranslationMemory::isServer(location))
        return std::make_unique<PgGlossaryStore>(location);
    return std::make_unique<SqliteGlossaryStore>(location);
}

} // namespace

bool sameLanguage(const QString& a, const QString& b)
{
    const auto covers = [](const QString& wide, const QString& narrow) {
        // The next character must be a hyphen, so "de" covers "de-AT" but "d" does not cover "de".
        return narrow.startsWith(wide, Qt::CaseInsensitive) &&
               (narrow.size() == wide.size() || narrow[wide.size()] == u'-');
    };
    return a.isEmpty() || b.isEmpty() || covers(a, b) || covers(b, a);
}

Glossary::Glossary(const QString& path) : m_path(path), m_store(storeAt(path)) {}

Glossary::~Glossary() = default;

QString Glossary::defaultPath()
{
    const QString own = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) +
                        QStringLiteral("/glossary.sqlite");
    // The memory's file is chosen only while no separate glossary file exists.
    if (!QFileInfo::exists(own) && QFileInfo::exists(TranslationMemory::defaultPath()))
        return TranslationMemory::defaultPath();
    return own;
}

Glossary::Transaction::Transaction(Glossary& glossary) : m_store(*glossary.m_store)
{
    m_store.begin();
}

Glossary::Transaction::~Transaction()
{
    if (m_open)
        m_store.rollback();
}

bool Glossary::Transaction::add(const LanguagePair& pair, const GlossaryTerm& term)
{
    return m_store.add(pair, term);
}

void Glossary::Transaction::commit()
{
    m_store.commit();
    // Cleared only after the store has committed, so a commit that throws is still rolled back by
    // the destructor.
    m_open = false;
}

void Glossary::forEachTerm(
    const LanguagePair& pair,
    const std::function<void(const LanguagePair&, const GlossaryTerm&)>& visit) const
{
    // The store visits every term, and the filter runs here. An empty code in either pair matches,
    // so a pair of two empty codes selects everything.
    m_store->forEachTerm([&](const LanguagePair& termPair, const GlossaryTerm& term) {
        if (sameLanguage(pair.source, termPair.source) &&
            sameLanguage(pair.target, termPair.target))
            visit(termPair, term);
    });
}

std::vector<GlossaryTerm> Glossary::terms(const LanguagePair& pair) const
{
    std::vector<GlossaryTerm> terms;
    forEachTerm(pair,
                [&](const LanguagePair&, const GlossaryTerm& term) { terms.push_back(term); });
    return terms;
}

std::vector<LanguagePair> Glossary::languagePairs() const
{
    return m_store->languagePairs();
}
