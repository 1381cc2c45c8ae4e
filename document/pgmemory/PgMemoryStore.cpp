/*
 * Stores and finds translation units in PostgreSQL tables. Writes run as begin(), any number of
 * add() and then commit() or rollback(), on the one connection that the reads use too. A lookup
 * lets the server pick candidates, by key and by trigrams, and scores them here. Reads and begin()
 * first restore a lost connection together with its session setting; add() and commit() do not, as
 * the transaction they belong to would be gone.
 */
#include "PgMemoryStore.h"

#include "MemoryMatches.h"
#include "MemoryText.h"
#include "PgSchema.h"

#include <QDateTime>
#include <QStringList>
#include <algorithm>
#include <string>

namespace {

// The trigram similarity (pg_trgm's, over words) a unit needs to be compared
// at all, and how many of those most alike are compared: low enough that
// units a few edits away are among them.
constexpr const char* CandidateThreshold = "0.3";
constexpr const char* MostCompared = "300";

// unitFrom() reads these by position, so their order must stay the same in both. A query may put
// columns of its own in front, as lookup() does with the id, and passes their number as `first`.
const char* const UnitColumns = "source, translation, source_lang, target_lang, origin_file, "
                                "origin_section, origin_item, added, changed, use_count";

MemoryUnit unitFrom(const PgResult& rows, int row, int first)
{
    return {rows.text(row, first),        rows.text(row, first + 1),
            rows.text(row, first + 2),    rows.text(row, first + 3),
            rows.text(row, first + 4),    rows.text(row, first + 5),
            rows.text(row, first + 6),    rows.integer(row, first + 7),
            rows.integer(row, first + 8), static_cast<int>(rows.integer(row, first + 9))};
}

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

PgMemoryStore::PgMemoryStore(const QString& location) : m_connection(location, PgSchema::throwError)
{
    // Comes before the tables are prepared: PostgreSQL accepts a setting with a prefix even before
    // the extension that defines it is loaded.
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
    // The last argument, false, makes the value hold for the session and not just for the current
    // transaction.
    m_connection.exec("SELECT set_config('pg_trgm.similarity_threshold', $1, false)",
                      {CandidateThreshold});
}

void PgMemoryStore::begin()
{
    // The last point at which reconnecting is harmless: after BEGIN, a new connection would run
    // the remaining adds outside the transaction.
    reconnectIfLost();
    m_connection.run("BEGIN");
}

// Inserts the unit or, when the same texts and languages are stored already, counts one more use
// and takes over the new origin. The unit's own count matters only for a new row: a stored count
// of 4 becomes 5 even if the unit brings 7.
bool PgMemoryStore::add(const MemoryUnit& unit)
{
    const std::int64_t now = QDateTime::currentSecsSinceEpoch();
    const QString comparableSource = MemoryText::comparable(unit.source);
    // lookup() finds identical sources by this key, so both must build it in the same way.
    const std::int64_t key =
        MemoryText::sourceKey(unit.sourceLanguage, unit.targetLanguage, comparableSource);
    // A time of 0 means unset. With added 1000, changed 0 and now 5000, a new row gets 1000 for
    // both times, while a stored row last changed at 2000 gets 5000: meeting it again is a change
    // made now, hence the separate parameter $14.
    const std::int64_t added = unit.added ? unit.added : now;
    // One statement: a writer adding the same unit at once waits for this
    // one and then counts one more use of it.
    const PgResult inserted = m_connection.exec(
        "INSERT INTO memory_unit(source_key, source, translation, source_lang, target_lang, "
        "origin_file, origin_section, origin_item, added, changed, use_count, comparable_source, "
        "comparable_translation) VALUES($1, $2, $3, $4, $5, $6, $7, $8, $9, $10, $11, $12, $13) "
        "ON CONFLICT (source_key, source_lang, target_lang, md5(source), md5(translation)) DO "
        "UPDATE SET use_count = memory_unit.use_count + 1, "
        "changed = greatest(memory_unit.changed, $14), origin_file = EXCLUDED.origin_file, "
        "origin_section = EXCLUDED.origin_section, origin_item = EXCLUDED.origin_item "
        "RETURNING xmax = 0",
        {PgSchema::number(key), unit.source.toUtf8(), unit.translation.toUtf8(),
         unit.sourceLanguage.toUtf8(), unit.targetLanguage.toUtf8(), unit.originFile.toUtf8(),
         unit.originSection.toUtf8(), unit.originItem.toUtf8(), PgSchema::number(added),
         PgSchema::number(unit.changed ? unit.changed : added),
         PgSchema::number(std::max(unit.useCount, 1)), comparableSource.toUtf8(),
         MemoryText::comparable(unit.translation).toUtf8(),
         PgSchema::number(unit.changed ? unit.changed : now)});
    // In PostgreSQL a freshly inserted row has xmax 0, while one that went through the conflict
    // branch carries the id of the transaction that locked it. So false means that only a use was
    // counted.
    return inserted.boolean(0, 0);
}

void PgMemoryStore::commit()
{
    m_connection.run("COMMIT");
}

void PgMemoryStore::rollback() noexcept
{
    m_connection.tryRun("ROLLBACK");
}

std::vector<MemoryMatch> PgMemoryStore::lookup(const QString& source, const QString& sourceLanguage,
                                               const QString& targetLanguage, int minimum,
                                               int limit) const
{
    reconnectIfLost();
    MemoryMatches matches(source, minimum, limit);
    const QByteArray wanted = matches.wanted().toUtf8();
    const QByteArray sourceLang = sourceLanguage.toUtf8();
    const QByteArray targetLang = targetLanguage.toUtf8();
    // Serves both queries below, which select the id first and then UnitColumns, hence the offset
    // of 1.
    const auto compare = [&matches](const PgResult& units) {
        for (int row = 0; row < units.rows(); ++row) {
            // The trigram query can return the rows of the key query again; their ids keep them
            // from being compared twice.
            if (!matches.firstSeen(units.integer(row, 0)))
                continue;
            // The server's trigram order only decides which units get this far; the similarity is
            // worked out here, and a unit without one is dropped.
            if (const std::optional<int> similarity = matches.similarityTo(units.text(row, 1)))
                matches.take(*similarity, unitFrom(units, row, 1));
        }
    };
    // Identical sources are found by their key, whatever the trigrams say.
    compare(m_connection.exec(
        (std::string("SELECT id, ") + UnitColumns +
         " FROM memory_unit WHERE source_key = $1 AND source_lang = $2 AND target_lang = $3")
            .c_str(),
        {PgSchema::number(MemoryText::sourceKey(sourceLanguage, targetLanguage, matches.wanted())),
         sourceLang, targetLang}));
    // Only the same comparable text reaches 100.
    if (minimum < 100)
        compare(m_connection.exec(
            (std::string("SELECT id, ") + UnitColumns +
             " FROM memory_unit WHERE comparable_source % $1 AND source_lang = $2 AND "
             "target_lang = $3 ORDER BY similarity(comparable_source, $1) DESC, id LIMIT " +
             MostCompared)
                .c_str(),
            {wanted, sourceLang, targetLang}));
    return std::move(matches).best();
}

std::vector<MemoryUnit> PgMemoryStore::search(const QString& words, int limit) const
{
    reconnectIfLost();
    const QStringList terms = MemoryText::searchTerms(words);
    // "WHERE true" lets every term add its own AND. Two terms give (source LIKE $1 OR translation
    // LIKE $1) AND the same with $2, so one word may be in the source and the other in the
    // translation. Without terms, the first units by id are returned.
    std::string sql = std::string("SELECT ") + UnitColumns + " FROM memory_unit WHERE true";
    std::vector<QByteArray> patterns;
    for (const QString& term : terms) {
        patterns.push_back(holding(term));
        const std::string parameter = "$" + std::to_string(patterns.size());
        sql += " AND (comparable_source LIKE " + parameter + " OR comparable_translation LIKE " +
               parameter + ")";
    }
    // PostgreSQL refuses a negative LIMIT, so one is turned into 0 and finds nothing.
    sql += " ORDER BY id LIMIT " + std::to_string(std::max(limit, 0));
    const PgResult found = m_connection.exec(sql.c_str(), patterns);
    std::vector<MemoryUnit> units;
    for (int row = 0; row < found.rows(); ++row)
        units.push_back(unitFrom(found, row, 0));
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

// The units are visited while a read-only transaction is open on this connection, so `visit` must
// not write to this same store.
void PgMemoryStore::forEachUnit(const QString& sourceLanguage, const QString& targetLanguage,
                                const std::function<void(const MemoryUnit&)>& visit) const
{
    reconnectIfLost();
    // A cursor in one snapshot: a large memory is read a part at a time.
    m_connection.run("BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY");
    try {
        m_connection.exec((std::string("DECLARE units NO SCROLL CURSOR FOR SELECT ") + UnitColumns +
                           " FROM memory_unit WHERE ($1 = '' OR source_lang = $1) AND "
                           "($2 = '' OR target_lang = $2) ORDER BY id")
                              .c_str(),
                          {sourceLanguage.toUtf8(), targetLanguage.toUtf8()});
        for (;;) {
            // 4500 units take four fetches: 2000, 2000, 500 and an empty one that ends the loop.
            const PgResult part = m_connection.exec("FETCH 2000 FROM units");
            if (part.rows() == 0)
                break;
            for (int row = 0; row < part.rows(); ++row)
                visit(unitFrom(part, row, 0));
        }
        m_connection.run("COMMIT");
    } catch (...) {
        // Reached too when `visit` throws. Ending the transaction also closes the cursor and
        // leaves the connection ready for the next BEGIN.
        m_connection.tryRun("ROLLBACK");
        throw;
    }
}
