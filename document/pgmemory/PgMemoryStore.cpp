#include "PgMemoryStore.h"

#include "MemoryText.h"
#include "PgSchema.h"
#include "PgTrigramIndex.h"
#include "TrigramLookup.h"

#include <QDateTime>
#include <QStringList>
#include <algorithm>
#include <string>

namespace {

// The statement that adds a unit, and how many are sent before their
// answers are read: a round trip for each would take longer than the insert.
constexpr const char* AddUnit = "add_unit";
constexpr int AddsPerRoundTrip = 500;

// A LIKE pattern for texts that hold `term`.
QByteArray holding(const QString& term)
{
    // The backslash is escaped first; done later, it would double the ones added for % and _. The
    // term 50%_a becomes the pattern %50\%\_a%.
    QString escaped = term;
    escaped.replace(QLatin1Char('\\'), QLatin1String("\\\\"))
        .replace(QLatin1Char('%'), QLatin1String("\\%"))
        .replace(QLatin1Char('_'), QLatin1String("\\_"));
    return (QLatin1Char('%') + escaped + QLatin1Char('%')).toUtf8();
}

} // namespace

PgMemoryStore::PgMemoryStore(const QString& location)
    : m_connection(location, PgSchema::throwError), m_trigrams(m_connection)
{
    setUpSession();
    PgSchema::prepare(m_connection);
}

void PgMemoryStore::reconnectIfLost() const
{
    // The similarity threshold went with the old session; without this step the % operator in
    // lookup() would use the server's default.
    if (m_connection.reconnectIfLost())
        setUpSession();
}

void PgMemoryStore::setUpSession() const
{
    // A lookup's statements are short: compiling them, or starting workers
    // to share them, would take longer than running them.
    m_connection.run("SET jit = off; SET max_parallel_workers_per_gather = 0");
    m_addPrepared = false;
}

void PgMemoryStore::begin()
{
    m_trigrams.clear();
    m_sentGrams.clear();
    m_added = 0;
    reconnectIfLost();
    m_connection.run("BEGIN");
    if (!m_addPrepared) {
        // One statement: a writer adding the same unit at once waits for
        // this one and then counts one more use of it.
        m_connection.prepare(
            AddUnit,
            "INSERT INTO memory_unit(source_key, source, translation, source_lang, target_lang, "
            "origin_file, origin_section, origin_item, added, changed, use_count, "
            "comparable_source, comparable_translation) "
            "VALUES($1, $2, $3, $4, $5, $6, $7, $8, $9, $10, $11, $12, $13) "
            "ON CONFLICT (source_key, source_lang, target_lang, md5(source), md5(translation)) DO "
            "UPDATE SET use_count = memory_unit.use_count + 1, "
            "changed = greatest(memory_unit.changed, $14), origin_file = EXCLUDED.origin_file, "
            "origin_section = EXCLUDED.origin_section, origin_item = EXCLUDED.origin_item "
            "RETURNING xmax = 0, id");
        m_addPrepared = true;
    }
}

void PgMemoryStore::add(const MemoryUnit& unit)
{
    const std::int64_t now = QDateTime::currentSecsSinceEpoch();
    const QString comparableSource = MemoryText::comparable(unit.source);
    const std::int64_t key =
        MemoryText::sourceKey(unit.sourceLanguage, unit.targetLanguage, comparableSource);
    const std::int64_t added = unit.added ? unit.added : now;
    const std::vector<QByteArray> grams = MemoryText::trigrams(comparableSource);
    m_connection.send(
        AddUnit, {PgSchema::number(key), unit.source.toUtf8(), unit.translation.toUtf8(),
                  unit.sourceLanguage.toUtf8(), unit.targetLanguage.toUtf8(),
                  unit.originFile.toUtf8(), unit.originSection.toUtf8(), unit.originItem.toUtf8(),
                  PgSchema::number(added), PgSchema::number(unit.changed ? unit.changed : added),
                  PgSchema::number(std::max(unit.useCount, 1)), comparableSource.toUtf8(),
                  MemoryText::comparable(unit.translation).toUtf8(),
                  PgSchema::number(unit.changed ? unit.changed : now)});
    m_sentGrams.push_back(PgTrigramIndex::packed(grams));
    if (std::ssize(m_sentGrams) == AddsPerRoundTrip)
        collectAdded();
}

void PgMemoryStore::collectAdded()
{
    const std::vector<PgResult> inserted = m_connection.collect();
    for (std::size_t i = 0; i < inserted.size(); ++i) {
        if (!inserted[i].boolean(0, 0))
            continue; // one more use of a unit there was
        ++m_added;
        m_trigrams.unitAdded(inserted[i].integer(0, 1), m_sentGrams[i]);
    }
    m_sentGrams.clear();
}

std::int64_t PgMemoryStore::commit()
{
    collectAdded();
    m_trigrams.write();
    m_connection.run("COMMIT");
    return m_added;
}

void PgMemoryStore::rollback() noexcept
{
    m_connection.discardSent();
    m_sentGrams.clear();
    m_trigrams.clear();
    m_connection.tryRun("ROLLBACK");
}

std::vector<MemoryMatch> PgMemoryStore::lookup(const QString& source, const QString& sourceLanguage,
                                               const QString& targetLanguage, int minimum,
                                               int limit) const
{
    reconnectIfLost();
    const PgTrigramIndex index(m_connection);
    return TrigramLookup(index, source, sourceLanguage, targetLanguage, minimum, limit).run();
}

std::vector<MemoryUnit> PgMemoryStore::search(const QString& words, int limit) const
{
    reconnectIfLost();
    const QStringList terms = MemoryText::searchTerms(words);
    std::string sql =
        std::string("SELECT ") + PgTrigramIndex::UnitColumns + " FROM memory_unit WHERE true";
    std::vector<QByteArray> patterns;
    for (const QString& term : terms) {
        patterns.push_back(holding(term));
        const std::string parameter = "$" + std::to_string(patterns.size());
        sql += " AND (comparable_source LIKE " + parameter + " OR comparable_translation LIKE " +
               parameter + ")";
    }
    sql += " ORDER BY id LIMIT " + std::to_string(std::max(limit, 0));
    const PgResult found = m_connection.exec(sql.c_str(), patterns);
    std::vector<MemoryUnit> units;
    for (int row = 0; row < found.rows(); ++row)
        units.push_back(PgTrigramIndex::unitFrom(found, row, 0));
    return units;
}

std::vector<LanguagePairCount> PgMemoryStore::languagePairs() const
{
    reconnectIfLost();
    // The "C" collation sorts by bytes, so the order does not depend on the server's locale.
    const PgResult pairs = m_connection.exec(
        "SELECT source_lang, target_lang, count(*) FROM memory_unit GROUP BY source_lang, "
        "target_lang ORDER BY source_lang COLLATE \"C\", target_lang COLLATE \"C\"");
    std::vector<LanguagePairCount> counts;
    for (int row = 0; row < pairs.rows(); ++row)
        counts.push_back({pairs.text(row, 0), pairs.text(row, 1), pairs.integer(row, 2)});
    return counts;
}

void PgMemoryStore::forEachUnit(const QString& sourceLanguage, const QString& targetLanguage,
                                const std::function<void(const MemoryUnit&)>& visit) const
{
    reconnectIfLost();
    // A cursor in one snapshot: a large memory is read a part at a time.
    m_connection.run("BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY");
    try {
        m_connection.exec((std::string("DECLARE units NO SCROLL CURSOR FOR SELECT ") +
                           PgTrigramIndex::UnitColumns +
                           " FROM memory_unit WHERE ($1 = '' OR source_lang = $1) AND "
                           "($2 = '' OR target_lang = $2) ORDER BY id")
                              .c_str(),
                          {sourceLanguage.toUtf8(), targetLanguage.toUtf8()});
        for (;;) {
            const PgResult part = m_connection.exec("FETCH 2000 FROM units");
            if (part.rows() == 0)
                break;
            for (int row = 0; row < part.rows(); ++row)
                visit(PgTrigramIndex::unitFrom(part, row, 0));
        }
        m_connection.run("COMMIT");
    } catch (...) {
        m_connection.tryRun("ROLLBACK");
        throw;
    }
}
