#include "SqliteMemoryStore.h"

#include "MemoryText.h"
#include "SqliteStatement.h"
#include "TrigramLookup.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QHash>
#include <QSet>
#include <QStringList>
#include <algorithm>
#include <chrono>
#include <sqlite3.h>
#include <thread>

namespace {

constexpr int BusyTimeout = 30000;        // milliseconds
constexpr int ApplicationId = 0x4c474d31; // "LGM1": a file of ours
constexpr int SchemaVersion = 1;

const char* const Schema = R"(
CREATE TABLE unit(
    id INTEGER PRIMARY KEY,
    source_key INTEGER NOT NULL,
    source TEXT NOT NULL,
    translation TEXT NOT NULL,
    source_lang TEXT NOT NULL,
    target_lang TEXT NOT NULL,
    origin_file TEXT NOT NULL,
    origin_section TEXT NOT NULL,
    origin_item TEXT NOT NULL,
    added INTEGER NOT NULL,
    changed INTEGER NOT NULL,
    use_count INTEGER NOT NULL
);
CREATE INDEX unit_by_source ON unit(source_key);
CREATE VIRTUAL TABLE source_text USING fts5(source, content='', detail='none', columnsize=0,
                                            tokenize='trigram case_sensitive 1');
CREATE VIRTUAL TABLE translation_text USING fts5(translation, content='', detail='none',
                                                 columnsize=0, tokenize='trigram case_sensitive 1');
CREATE TABLE trigram(gram TEXT PRIMARY KEY, units INTEGER NOT NULL) WITHOUT ROWID;
)";

const char* const UnitColumns = "source, translation, source_lang, target_lang, origin_file, "
                                "origin_section, origin_item, added, changed, use_count";

// Another program holds a lock that SQLite does not wait for, as while it
// makes a new memory or switches it to WAL mode: opening tries again.
class MemoryBusy : public MemoryError
{
public:
    using MemoryError::MemoryError;
};

bool isBusy(int code)
{
    return (code & 0xff) == SQLITE_BUSY;
}

bool isDamage(int code)
{
    return (code & 0xff) == SQLITE_CORRUPT || (code & 0xff) == SQLITE_NOTADB;
}

// SQLite's errors as the memory reports them: a damaged file is set aside,
// a busy one tried again.
[[noreturn]] void throwError(sqlite3* db, int code)
{
    const QString path = QString::fromUtf8(sqlite3_db_filename(db, "main"));
    const QString message = QString::fromUtf8(sqlite3_errmsg(db));
    if (isDamage(code))
        throw MemoryDamaged(path, message);
    const std::string text = (path + QStringLiteral(": ") + message).toStdString();
    if (isBusy(code))
        throw MemoryBusy(text);
    throw MemoryError(text);
}

class Statement : public SqliteStatement
{
public:
    Statement(sqlite3* db, const char* sql) : SqliteStatement(db, sql, throwError) {}
};

MemoryUnit unitFrom(const Statement& row, int first)
{
    return {row.text(first),        row.text(first + 1),
            row.text(first + 2),    row.text(first + 3),
            row.text(first + 4),    row.text(first + 5),
            row.text(first + 6),    row.integer(first + 7),
            row.integer(first + 8), static_cast<int>(row.integer(first + 9))};
}

QByteArray quotedForMatch(const QByteArray& text)
{
    QByteArray quoted = text;
    quoted.replace('"', "\"\"");
    return '"' + quoted + '"';
}

} // namespace

// The questions of a lookup, answered from the file's trigram index.
class SqliteMemoryStore::Index : public TrigramIndex
{
public:
    explicit Index(Statements& statements) : m_statements(statements) {}

    std::vector<std::int64_t> unitsWithKey(std::int64_t sourceKey) const override;
    QHash<QByteArray, std::int64_t> unitCounts(const std::vector<QByteArray>& grams) const override;
    std::int64_t unitCount() const override;
    std::vector<std::int64_t> unitsHoldingBoth(const QByteArray& first, const QByteArray& second,
                                               int limit) const override;
    void forEachHolder(const std::vector<QByteArray>& grams,
                       const std::function<void(std::size_t, std::int64_t)>& visit) const override;
    std::optional<Candidate> candidate(std::int64_t id) const override;
    MemoryUnit unit(std::int64_t id) const override;

private:
    Statements& m_statements;
};

class SqliteMemoryStore::Statements
{
public:
    explicit Statements(sqlite3* db)
        : findUnit(db, "SELECT id FROM unit WHERE source_key = ?1 AND source = ?2 AND "
                       "translation = ?3 AND source_lang = ?4 AND target_lang = ?5"),
          useAgain(db, "UPDATE unit SET use_count = use_count + 1, changed = max(changed, ?2), "
                       "origin_file = ?3, origin_section = ?4, origin_item = ?5 WHERE id = ?1"),
          insertUnit(db, "INSERT INTO unit(source_key, source, translation, source_lang, "
                         "target_lang, origin_file, origin_section, origin_item, added, changed, "
                         "use_count) VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11)"),
          insertSource(db, "INSERT INTO source_text(rowid, source) VALUES(?1, ?2)"),
          insertTranslation(db, "INSERT INTO translation_text(rowid, translation) VALUES(?1, ?2)"),
          countTrigram(db, "INSERT INTO trigram(gram, units) VALUES(?1, ?2) "
                           "ON CONFLICT(gram) DO UPDATE SET units = units + excluded.units"),
          trigramUnits(db, "SELECT units FROM trigram WHERE gram = ?1"),
          sameSource(db, "SELECT id FROM unit WHERE source_key = ?1"),
          unitCount(db, "SELECT max(id) FROM unit"),
          matching(db, "SELECT rowid FROM source_text WHERE source_text MATCH ?1"),
          holding(db, "SELECT rowid FROM source_text WHERE source_text MATCH ?1 UNION "
                      "SELECT rowid FROM translation_text WHERE translation_text MATCH ?1"),
          unitById(db, (std::string("SELECT ") + UnitColumns + " FROM unit WHERE id = ?1").c_str()),
          unitSource(db, "SELECT source, source_lang, target_lang FROM unit WHERE id = ?1"),
          begin(db, "BEGIN IMMEDIATE"), beginRead(db, "BEGIN"), commit(db, "COMMIT")
    {}

    Statement findUnit;
    Statement useAgain;
    Statement insertUnit;
    Statement insertSource;
    Statement insertTranslation;
    Statement countTrigram;
    Statement trigramUnits;
    Statement sameSource;
    Statement unitCount;
    Statement matching;
    Statement holding;
    Statement unitById;
    Statement unitSource;
    Statement begin;
    Statement beginRead;
    Statement commit;
    // Units per trigram of the open transaction, written at its commit.
    QHash<QByteArray, std::int64_t> pendingTrigrams;
    std::int64_t added = 0; // new units in the open transaction
};

SqliteMemoryStore::SqliteMemoryStore(const QString& path) : m_path(path)
{
    try {
        openWaiting();
    } catch (const MemoryDamaged& damaged) {
        m_setAsideNotice = setAside(damaged);
        openWaiting();
    }
}

void SqliteMemoryStore::openWaiting()
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(BusyTimeout);
    for (;;) {
        try {
            open();
            return;
        } catch (const MemoryBusy&) {
            if (std::chrono::steady_clock::now() > until)
                throw;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
}

SqliteMemoryStore::~SqliteMemoryStore() = default;

void SqliteMemoryStore::exec(const char* sql) const
{
    char* message = nullptr;
    const int code = sqlite3_exec(db(), sql, nullptr, nullptr, &message);
    const QString reason = QString::fromUtf8(message);
    sqlite3_free(message);
    if (isDamage(code))
        throw MemoryDamaged(m_path, reason);
    const std::string text = QStringLiteral("%1: %2").arg(m_path, reason).toStdString();
    if (isBusy(code))
        throw MemoryBusy(text);
    if (code != SQLITE_OK)
        throw MemoryError(text);
}

void SqliteMemoryStore::open()
{
    // Two windows and lgbtool share the file: a writer waits for another.
    m_file = std::make_unique<SqliteFile>(
        m_path, BusyTimeout, [](const std::string& message) { throw MemoryError(message); });
    sqlite3_extended_result_codes(db(), 1);
    try {
        // One statement, one snapshot: read apart, another program making
        // the memory meanwhile would show tables without their mark.
        Statement identity(db(), "SELECT (SELECT application_id FROM pragma_application_id), "
                                 "(SELECT count(*) FROM sqlite_master)");
        identity.step();
        const std::int64_t id = identity.integer(0);
        const std::int64_t count = identity.integer(1);
        identity.reset();
        if (id == 0 && count == 0) {
            exec("PRAGMA journal_mode = WAL");
            createSchema();
        } else if (id != ApplicationId) {
            throw MemoryDamaged(m_path, QStringLiteral("not a translation memory"));
        }
        Statement version(db(), "PRAGMA user_version");
        version.step();
        if (version.integer(0) > SchemaVersion)
            throw MemoryError(QFile::encodeName(m_path).toStdString() +
                              ": made by a newer version of this program");
        version.reset();
        exec("PRAGMA journal_mode = WAL");
        exec("PRAGMA synchronous = NORMAL");
        // A large transaction (an import) rewrites the same pages of the
        // indexes again and again: kept in memory up to this bound, they are
        // written once instead of being spilled to the log each time.
        exec("PRAGMA cache_size = -65536");
        m_statements = std::make_unique<Statements>(db());
    } catch (...) {
        m_statements.reset();
        m_file.reset();
        throw;
    }
}

void SqliteMemoryStore::createSchema()
{
    exec("BEGIN IMMEDIATE");
    // Another program may have made it meanwhile.
    Statement tables(db(), "SELECT count(*) FROM sqlite_master");
    tables.step();
    const bool empty = tables.integer(0) == 0;
    tables.reset();
    if (empty) {
        exec(Schema);
        exec(("PRAGMA application_id = " + std::to_string(ApplicationId)).c_str());
        exec(("PRAGMA user_version = " + std::to_string(SchemaVersion)).c_str());
    }
    exec("COMMIT");
}

QString SqliteMemoryStore::setAside(const MemoryDamaged& damage)
{
    const QString& path = damage.path();
    const QString stamp =
        QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString aside = path + QStringLiteral(".damaged-") + stamp;
    for (int n = 2; QFile::exists(aside); ++n)
        aside = path + QStringLiteral(".damaged-%1-%2").arg(stamp).arg(n);
    if (!QFile::rename(path, aside))
        throw MemoryError(QStringLiteral("%1: %2, and it cannot be set aside")
                              .arg(path, damage.reason())
                              .toStdString());
    // Its log belongs to it, and would be read into the new file otherwise.
    QFile::rename(path + QStringLiteral("-wal"), aside + QStringLiteral("-wal"));
    QFile::remove(path + QStringLiteral("-shm"));
    return QCoreApplication::translate("DocumentMessages",
                                       "The memory %1 could not be used (%2). It was renamed to "
                                       "%3 and a new memory is started.")
        .arg(path, damage.reason(), aside);
}

void SqliteMemoryStore::begin()
{
    m_statements->pendingTrigrams.clear();
    m_statements->added = 0;
    m_statements->begin.run();
}

void SqliteMemoryStore::rollback() noexcept
{
    m_statements->pendingTrigrams.clear();
    sqlite3_exec(db(), "ROLLBACK", nullptr, nullptr, nullptr);
}

void SqliteMemoryStore::add(const MemoryUnit& unit)
{
    Statements& s = *m_statements;
    const std::int64_t now = QDateTime::currentSecsSinceEpoch();
    const QString comparableSource = MemoryText::comparable(unit.source);
    const std::int64_t key =
        MemoryText::sourceKey(unit.sourceLanguage, unit.targetLanguage, comparableSource);
    s.findUnit.bind(1, key)
        .bind(2, unit.source)
        .bind(3, unit.translation)
        .bind(4, unit.sourceLanguage)
        .bind(5, unit.targetLanguage);
    if (s.findUnit.step()) {
        const std::int64_t id = s.findUnit.integer(0);
        s.findUnit.reset();
        s.useAgain.bind(1, id)
            .bind(2, unit.changed ? unit.changed : now)
            .bind(3, unit.originFile)
            .bind(4, unit.originSection)
            .bind(5, unit.originItem)
            .run();
        return;
    }
    const std::int64_t added = unit.added ? unit.added : now;
    s.insertUnit.bind(1, key)
        .bind(2, unit.source)
        .bind(3, unit.translation)
        .bind(4, unit.sourceLanguage)
        .bind(5, unit.targetLanguage)
        .bind(6, unit.originFile)
        .bind(7, unit.originSection)
        .bind(8, unit.originItem)
        .bind(9, added)
        .bind(10, unit.changed ? unit.changed : added)
        .bind(11, std::int64_t{std::max(unit.useCount, 1)})
        .run();
    const std::int64_t id = sqlite3_last_insert_rowid(db());
    s.insertSource.bind(1, id).bind(2, comparableSource).run();
    s.insertTranslation.bind(1, id).bind(2, MemoryText::comparable(unit.translation)).run();
    for (const QByteArray& gram : MemoryText::trigrams(comparableSource))
        ++s.pendingTrigrams[gram];
    ++s.added;
}

std::int64_t SqliteMemoryStore::commit()
{
    Statements& s = *m_statements;
    for (auto it = s.pendingTrigrams.cbegin(); it != s.pendingTrigrams.cend(); ++it)
        s.countTrigram.bind(1, it.key()).bind(2, it.value()).run();
    s.pendingTrigrams.clear();
    s.commit.run();
    return s.added;
}

std::vector<MemoryMatch> SqliteMemoryStore::lookup(const QString& source,
                                                   const QString& sourceLanguage,
                                                   const QString& targetLanguage, int minimum,
                                                   int limit) const
{
    // One snapshot for all statements of the lookup.
    m_statements->beginRead.run();
    const struct EndRead
    {
        sqlite3* db;
        ~EndRead() { sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr); }
    } endRead{db()};
    const Index index(*m_statements);
    return TrigramLookup(index, source, sourceLanguage, targetLanguage, minimum, limit).run();
}

std::vector<std::int64_t> SqliteMemoryStore::Index::unitsWithKey(std::int64_t sourceKey) const
{
    std::vector<std::int64_t> ids;
    m_statements.sameSource.bind(1, sourceKey);
    while (m_statements.sameSource.step())
        ids.push_back(m_statements.sameSource.integer(0));
    return ids;
}

QHash<QByteArray, std::int64_t>
SqliteMemoryStore::Index::unitCounts(const std::vector<QByteArray>& grams) const
{
    Statement& trigramUnits = m_statements.trigramUnits;
    QHash<QByteArray, std::int64_t> counts;
    for (const QByteArray& gram : grams) {
        trigramUnits.bind(1, gram);
        if (trigramUnits.step()) {
            counts.insert(gram, trigramUnits.integer(0));
            trigramUnits.reset();
        }
    }
    return counts;
}

std::int64_t SqliteMemoryStore::Index::unitCount() const
{
    // Units are never removed: the last id counts them.
    Statement& unitCount = m_statements.unitCount;
    unitCount.step();
    const std::int64_t last = unitCount.integer(0);
    unitCount.reset();
    return last;
}

std::vector<std::int64_t> SqliteMemoryStore::Index::unitsHoldingBoth(const QByteArray& first,
                                                                     const QByteArray& second,
                                                                     int limit) const
{
    Statement& matching = m_statements.matching;
    matching.bind(1, quotedForMatch(first) + " AND " + quotedForMatch(second));
    std::vector<std::int64_t> ids;
    while (std::ssize(ids) < limit && matching.step())
        ids.push_back(matching.integer(0));
    matching.reset();
    return ids;
}

void SqliteMemoryStore::Index::forEachHolder(
    const std::vector<QByteArray>& grams,
    const std::function<void(std::size_t, std::int64_t)>& visit) const
{
    Statement& matching = m_statements.matching;
    for (std::size_t gram = 0; gram < grams.size(); ++gram) {
        matching.bind(1, quotedForMatch(grams[gram]));
        while (matching.step())
            visit(gram, matching.integer(0));
    }
}

std::optional<TrigramIndex::Candidate> SqliteMemoryStore::Index::candidate(std::int64_t id) const
{
    Statement& unitSource = m_statements.unitSource;
    unitSource.bind(1, id);
    if (!unitSource.step())
        return std::nullopt;
    Candidate found{unitSource.text(0), unitSource.text(1), unitSource.text(2)};
    unitSource.reset();
    return found;
}

MemoryUnit SqliteMemoryStore::Index::unit(std::int64_t id) const
{
    Statement& unitById = m_statements.unitById;
    unitById.bind(1, id);
    unitById.step();
    MemoryUnit unit = unitFrom(unitById, 0);
    unitById.reset();
    return unit;
}

// The units whose source or translation holds every trigram of each term;
// nullopt when no term is long enough to have one.
std::optional<std::vector<std::int64_t>>
SqliteMemoryStore::unitsHolding(const QStringList& terms) const
{
    std::optional<QSet<std::int64_t>> common;
    for (const QString& term : terms) {
        QStringList grams;
        for (const QByteArray& gram : MemoryText::trigrams(term))
            grams.append(QString::fromUtf8(quotedForMatch(gram)));
        if (grams.isEmpty())
            continue;
        QSet<std::int64_t> units;
        Statement& holding = m_statements->holding;
        holding.bind(1, grams.join(QStringLiteral(" AND ")));
        while (holding.step()) {
            const std::int64_t id = holding.integer(0);
            if (!common || common->contains(id))
                units.insert(id);
        }
        common = std::move(units);
    }
    if (!common)
        return std::nullopt;
    std::vector<std::int64_t> ids(common->begin(), common->end());
    std::sort(ids.begin(), ids.end());
    return ids;
}

std::vector<MemoryUnit> SqliteMemoryStore::search(const QString& words, int limit) const
{
    const QStringList terms = MemoryText::searchTerms(words);
    std::vector<MemoryUnit> units;
    const auto take = [&](std::int64_t id) {
        Statement& unitById = m_statements->unitById;
        unitById.bind(1, id);
        if (!unitById.step())
            return;
        MemoryUnit unit = unitFrom(unitById, 0);
        unitById.reset();
        const QString source = MemoryText::comparable(unit.source);
        const QString translation = MemoryText::comparable(unit.translation);
        const bool all = std::all_of(terms.begin(), terms.end(), [&](const QString& term) {
            return source.contains(term) || translation.contains(term);
        });
        if (all)
            units.push_back(std::move(unit));
    };
    if (const std::optional<std::vector<std::int64_t>> ids = unitsHolding(terms)) {
        for (auto id = ids->begin(); id != ids->end() && std::ssize(units) < limit; ++id)
            take(*id);
        return units;
    }
    // Terms too short for a trigram: every unit is looked at.
    Statement all(db(), "SELECT id FROM unit ORDER BY id");
    while (std::ssize(units) < limit && all.step())
        take(all.integer(0));
    all.reset();
    return units;
}

std::vector<LanguagePairCount> SqliteMemoryStore::languagePairs() const
{
    Statement query(db(), "SELECT source_lang, target_lang, count(*) FROM unit "
                          "GROUP BY source_lang, target_lang ORDER BY source_lang, target_lang");
    std::vector<LanguagePairCount> pairs;
    while (query.step())
        pairs.push_back({query.text(0), query.text(1), query.integer(2)});
    return pairs;
}

void SqliteMemoryStore::forEachUnit(const QString& sourceLanguage, const QString& targetLanguage,
                                    const std::function<void(const MemoryUnit&)>& visit) const
{
    Statement query(db(), (std::string("SELECT ") + UnitColumns +
                           " FROM unit WHERE (?1 = '' OR source_lang = ?1) AND "
                           "(?2 = '' OR target_lang = ?2) ORDER BY id")
                              .c_str());
    query.bind(1, sourceLanguage).bind(2, targetLanguage);
    while (query.step())
        visit(unitFrom(query, 0));
}
