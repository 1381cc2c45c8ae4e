#include "PgMemoryStore.h"

#include "MemoryMatches.h"
#include "MemoryText.h"

#include <QDateTime>
#include <QStringList>
#include <algorithm>
#include <string>

namespace {

// The version of the tables this program makes; each step of Upgrades takes
// them one version further.
constexpr int SchemaVersion = 1;
const char* const Upgrades[SchemaVersion] = {
    R"(
CREATE EXTENSION IF NOT EXISTS pg_trgm;
CREATE TABLE memory_unit(
    id bigserial PRIMARY KEY,
    source_key bigint NOT NULL,
    source text NOT NULL,
    translation text NOT NULL,
    source_lang text NOT NULL,
    target_lang text NOT NULL,
    origin_file text NOT NULL,
    origin_section text NOT NULL,
    origin_item text NOT NULL,
    added bigint NOT NULL,
    changed bigint NOT NULL,
    use_count integer NOT NULL,
    comparable_source text NOT NULL,
    comparable_translation text NOT NULL
);
CREATE UNIQUE INDEX memory_unit_identity
    ON memory_unit(source_key, source_lang, target_lang, md5(source), md5(translation));
CREATE INDEX memory_unit_source_trigrams ON memory_unit USING gin(comparable_source gin_trgm_ops);
CREATE INDEX memory_unit_translation_trigrams
    ON memory_unit USING gin(comparable_translation gin_trgm_ops);
)",
};

// Held while the tables are made or upgraded, so that programs starting at
// once do it one after another: "LGM1".
constexpr const char* SchemaLock = "1279741233";

// The trigram similarity (pg_trgm's, over words) a unit needs to be compared
// at all, and how many of those most alike are compared: low enough that
// units a few edits away are among them.
constexpr const char* CandidateThreshold = "0.3";
constexpr const char* MostCompared = "300";

const char* const UnitColumns = "source, translation, source_lang, target_lang, origin_file, "
                                "origin_section, origin_item, added, changed, use_count";

[[noreturn]] void throwError(const QString& message, bool lost)
{
    if (lost)
        throw MemoryUnreachable(message.toStdString());
    throw MemoryError(message.toStdString());
}

QByteArray number(std::int64_t value)
{
    return QByteArray::number(static_cast<qlonglong>(value));
}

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
    QString escaped = term;
    escaped.replace(QLatin1Char('\\'), QLatin1String("\\\\"))
        .replace(QLatin1Char('%'), QLatin1String("\\%"))
        .replace(QLatin1Char('_'), QLatin1String("\\_"));
    return (QLatin1Char('%') + escaped + QLatin1Char('%')).toUtf8();
}

} // namespace

PgMemoryStore::PgMemoryStore(const QString& location) : m_connection(location, throwError)
{
    setUpSession();
    makeSchema();
}

void PgMemoryStore::reconnectIfLost() const
{
    if (m_connection.reconnectIfLost())
        setUpSession();
}

void PgMemoryStore::setUpSession() const
{
    m_connection.exec("SELECT set_config('pg_trgm.similarity_threshold', $1, false)",
                      {CandidateThreshold});
}

void PgMemoryStore::makeSchema() const
{
    m_connection.run("BEGIN");
    try {
        m_connection.exec("SELECT pg_advisory_xact_lock($1)", {SchemaLock});
        const PgResult found = m_connection.exec("SELECT to_regclass('memory_schema') IS NOT NULL");
        const int version =
            found.boolean(0, 0)
                ? static_cast<int>(
                      m_connection.exec("SELECT version FROM memory_schema").integer(0, 0))
                : 0;
        if (version > SchemaVersion)
            throw MemoryError(
                QStringLiteral("%1: the memory's tables there are of version %2, newer than this "
                               "program knows (%3): use a newer version of the program")
                    .arg(m_connection.shownLocation())
                    .arg(version)
                    .arg(SchemaVersion)
                    .toStdString());
        if (version == 0)
            m_connection.run("CREATE TABLE memory_schema(version integer NOT NULL);"
                             "INSERT INTO memory_schema VALUES(0)");
        for (int step = version; step < SchemaVersion; ++step)
            m_connection.run(Upgrades[step]);
        m_connection.exec("UPDATE memory_schema SET version = $1", {number(SchemaVersion)});
        m_connection.run("COMMIT");
    } catch (...) {
        m_connection.tryRun("ROLLBACK");
        throw;
    }
}

void PgMemoryStore::begin()
{
    reconnectIfLost();
    m_connection.run("BEGIN");
}

bool PgMemoryStore::add(const MemoryUnit& unit)
{
    const std::int64_t now = QDateTime::currentSecsSinceEpoch();
    const QString comparableSource = MemoryText::comparable(unit.source);
    const std::int64_t key =
        MemoryText::sourceKey(unit.sourceLanguage, unit.targetLanguage, comparableSource);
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
        {number(key), unit.source.toUtf8(), unit.translation.toUtf8(), unit.sourceLanguage.toUtf8(),
         unit.targetLanguage.toUtf8(), unit.originFile.toUtf8(), unit.originSection.toUtf8(),
         unit.originItem.toUtf8(), number(added), number(unit.changed ? unit.changed : added),
         number(std::max(unit.useCount, 1)), comparableSource.toUtf8(),
         MemoryText::comparable(unit.translation).toUtf8(),
         number(unit.changed ? unit.changed : now)});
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
    const auto compare = [&matches](const PgResult& units) {
        for (int row = 0; row < units.rows(); ++row) {
            if (!matches.firstSeen(units.integer(row, 0)))
                continue;
            if (const std::optional<int> similarity = matches.similarityTo(units.text(row, 1)))
                matches.take(*similarity, unitFrom(units, row, 1));
        }
    };
    // Identical sources are found by their key, whatever the trigrams say.
    compare(m_connection.exec(
        (std::string("SELECT id, ") + UnitColumns +
         " FROM memory_unit WHERE source_key = $1 AND source_lang = $2 AND target_lang = $3")
            .c_str(),
        {number(MemoryText::sourceKey(sourceLanguage, targetLanguage, matches.wanted())),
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
    std::string sql = std::string("SELECT ") + UnitColumns + " FROM memory_unit WHERE true";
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
        units.push_back(unitFrom(found, row, 0));
    return units;
}

std::vector<LanguagePairCount> PgMemoryStore::languagePairs() const
{
    reconnectIfLost();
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
        m_connection.exec((std::string("DECLARE units NO SCROLL CURSOR FOR SELECT ") + UnitColumns +
                           " FROM memory_unit WHERE ($1 = '' OR source_lang = $1) AND "
                           "($2 = '' OR target_lang = $2) ORDER BY id")
                              .c_str(),
                          {sourceLanguage.toUtf8(), targetLanguage.toUtf8()});
        for (;;) {
            const PgResult part = m_connection.exec("FETCH 2000 FROM units");
            if (part.rows() == 0)
                break;
            for (int row = 0; row < part.rows(); ++row)
                visit(unitFrom(part, row, 0));
        }
        m_connection.run("COMMIT");
    } catch (...) {
        m_connection.tryRun("ROLLBACK");
        throw;
    }
}
