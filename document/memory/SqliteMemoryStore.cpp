#include "SqliteMemoryStore.h"

#include "MemoryMatches.h"
#include "MemoryText.h"
#include "SqliteStatement.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QHash>
#include <QSet>
#include <QStringList>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <sqlite3.h>
#include <thread>
#include <tuple>

namespace {

constexpr int BusyTimeout = 30000;        // milliseconds
constexpr int ApplicationId = 0x4c474d31; // "LGM1": a file of ours
constexpr int SchemaVersion = 1;

// How many postings a lookup reads from the trigram index at most, past its
// rarest few trigrams, and how many of the candidates it compares in full:
// together they bound a lookup's time whatever the memory holds.
constexpr std::int64_t PostingBudget = 12000;
constexpr int FewestTrigrams = 3;
constexpr int MostCompared = 300;
// How many units holding a pair of pieces of a text a lookup compares at
// most, and for how many edits it looks at pieces: a second round finds a
// little more for half as much time again.
constexpr int PairBudget = 100;
constexpr qsizetype MostPieceEdits = 1;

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

// The most similar a unit can be to a text of `length` when it needs at
// least `edits` edits: a longer unit needs as many more edits as it is longer.
int similarityBound(qsizetype length, qsizetype edits)
{
    return length + edits == 0 ? 100 : static_cast<int>(100 * length / (length + edits));
}

// The trigram of `grams` that the fewest units hold: a query for it costs
// least and still finds every unit that holds all of them.
QByteArray rarest(const std::vector<QByteArray>& grams,
                  const QHash<QByteArray, std::int64_t>& counts)
{
    return *std::min_element(grams.begin(), grams.end(),
                             [&counts](const QByteArray& a, const QByteArray& b) {
                                 return counts.value(a) < counts.value(b);
                             });
}

// `text` cut into `count` pieces of about the same length, never inside a
// surrogate pair.
std::vector<QStringView> piecesOf(QStringView text, qsizetype count)
{
    std::vector<QStringView> pieces;
    qsizetype from = 0;
    for (qsizetype i = 1; i <= count; ++i) {
        qsizetype to = text.size() * i / count;
        if (to < text.size() && text[to].isLowSurrogate())
            ++to;
        pieces.push_back(text.mid(from, to - from));
        from = to;
    }
    return pieces;
}

} // namespace

// A lookup's matches, each unit read once from the file.
class SqliteMemoryStore::Matches : public MemoryMatches
{
public:
    Matches(const QString& source, const QString& sourceLanguage, const QString& targetLanguage,
            int minimum, int limit, Statement& unitSource, Statement& unitById)
        : MemoryMatches(source, minimum, limit), m_sourceLanguage(sourceLanguage),
          m_targetLanguage(targetLanguage), m_unitSource(unitSource), m_unitById(unitById)
    {}

    void compare(std::int64_t id)
    {
        if (!firstSeen(id))
            return;
        m_unitSource.bind(1, id);
        if (!m_unitSource.step())
            return;
        const bool samePair =
            m_unitSource.text(1) == m_sourceLanguage && m_unitSource.text(2) == m_targetLanguage;
        const QString unitSource = m_unitSource.text(0);
        m_unitSource.reset();
        const std::optional<int> similarity = samePair ? similarityTo(unitSource) : std::nullopt;
        if (!similarity)
            return;
        m_unitById.bind(1, id);
        m_unitById.step();
        MemoryUnit unit = unitFrom(m_unitById, 0);
        m_unitById.reset();
        take(*similarity, std::move(unit));
    }

private:
    const QString& m_sourceLanguage;
    const QString& m_targetLanguage;
    Statement& m_unitSource;
    Statement& m_unitById;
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

SqliteMemoryStore::~SqliteMemoryStore()
{
    m_statements.reset();
    sqlite3_close_v2(m_db);
}

void SqliteMemoryStore::exec(const char* sql) const
{
    char* message = nullptr;
    const int code = sqlite3_exec(m_db, sql, nullptr, nullptr, &message);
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
    const QByteArray name = QFile::encodeName(m_path);
    if (sqlite3_open_v2(name.constData(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                        nullptr) != SQLITE_OK) {
        const std::string reason = m_db ? sqlite3_errmsg(m_db) : "out of memory";
        sqlite3_close_v2(m_db);
        m_db = nullptr;
        throw MemoryError(name.toStdString() + ": cannot be opened: " + reason);
    }
    sqlite3_extended_result_codes(m_db, 1);
    // Two windows and lgbtool share the file: a writer waits for another.
    sqlite3_busy_timeout(m_db, BusyTimeout);
    try {
        // One statement, one snapshot: read apart, another program making
        // the memory meanwhile would show tables without their mark.
        Statement identity(m_db, "SELECT (SELECT application_id FROM pragma_application_id), "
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
        Statement version(m_db, "PRAGMA user_version");
        version.step();
        if (version.integer(0) > SchemaVersion)
            throw MemoryError(name.toStdString() + ": made by a newer version of this program");
        version.reset();
        exec("PRAGMA journal_mode = WAL");
        exec("PRAGMA synchronous = NORMAL");
        // A large transaction (an import) rewrites the same pages of the
        // indexes again and again: kept in memory up to this bound, they are
        // written once instead of being spilled to the log each time.
        exec("PRAGMA cache_size = -65536");
        m_statements = std::make_unique<Statements>(m_db);
    } catch (...) {
        m_statements.reset();
        sqlite3_close_v2(m_db);
        m_db = nullptr;
        throw;
    }
}

void SqliteMemoryStore::createSchema()
{
    exec("BEGIN IMMEDIATE");
    // Another program may have made it meanwhile.
    Statement tables(m_db, "SELECT count(*) FROM sqlite_master");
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
    m_statements->begin.run();
}

void SqliteMemoryStore::rollback() noexcept
{
    m_statements->pendingTrigrams.clear();
    sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
}

bool SqliteMemoryStore::add(const MemoryUnit& unit)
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
        return false;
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
    const std::int64_t id = sqlite3_last_insert_rowid(m_db);
    s.insertSource.bind(1, id).bind(2, comparableSource).run();
    s.insertTranslation.bind(1, id).bind(2, MemoryText::comparable(unit.translation)).run();
    for (const QByteArray& gram : MemoryText::trigrams(comparableSource))
        ++s.pendingTrigrams[gram];
    return true;
}

void SqliteMemoryStore::commit()
{
    Statements& s = *m_statements;
    for (auto it = s.pendingTrigrams.cbegin(); it != s.pendingTrigrams.cend(); ++it)
        s.countTrigram.bind(1, it.key()).bind(2, it.value()).run();
    s.pendingTrigrams.clear();
    s.commit.run();
}

std::vector<MemoryMatch> SqliteMemoryStore::lookup(const QString& source,
                                                   const QString& sourceLanguage,
                                                   const QString& targetLanguage, int minimum,
                                                   int limit) const
{
    Statements& s = *m_statements;
    Matches matches(source, sourceLanguage, targetLanguage, minimum, limit, s.unitSource,
                    s.unitById);
    // One snapshot for all statements of the lookup.
    s.beginRead.run();
    const struct EndRead
    {
        sqlite3* db;
        ~EndRead() { sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr); }
    } endRead{m_db};
    // Identical sources are found by their key, whatever the trigrams say.
    std::vector<std::int64_t> identical;
    s.sameSource.bind(1, MemoryText::sourceKey(sourceLanguage, targetLanguage, matches.wanted()));
    while (s.sameSource.step())
        identical.push_back(s.sameSource.integer(0));
    for (const std::int64_t id : identical)
        matches.compare(id);
    // Only the same comparable text reaches 100.
    if (minimum < 100) {
        const QHash<QByteArray, std::int64_t> counts = trigramCounts(matches.wanted());
        const int passedOver = findByPieces(matches, counts);
        // Once the best match is certain, the rarest trigrams only fill the
        // list: a smaller share of the budget does.
        if (!matches.allSettled(passedOver))
            findByRareTrigrams(matches, counts, matches.bestSettled(passedOver) ? 4 : 1);
    }
    return std::move(matches).best();
}

QHash<QByteArray, std::int64_t> SqliteMemoryStore::trigramCounts(const QString& text) const
{
    Statement& trigramUnits = m_statements->trigramUnits;
    QHash<QByteArray, std::int64_t> counts;
    for (const QByteArray& gram : MemoryText::trigrams(text)) {
        trigramUnits.bind(1, gram);
        if (trigramUnits.step()) {
            counts.insert(gram, trigramUnits.integer(0));
            trigramUnits.reset();
        }
    }
    return counts;
}

// A unit at most `edits` edits away holds two of `edits + 2` pieces of the
// text unchanged, and so the rarest trigram of each of the two: rounds of
// growing edits compare the units holding such a pair. Returns the highest
// similarity a unit not compared can have: lower with each round, until a
// pair is held by too many units to compare them all.
int SqliteMemoryStore::findByPieces(Matches& matches,
                                    const QHash<QByteArray, std::int64_t>& counts) const
{
    const QString& wanted = matches.wanted();
    Statement& matching = m_statements->matching;
    std::optional<int> passedOver;
    for (qsizetype edits = 1;; ++edits) {
        // Every unit fewer edits away has been compared, unless passed over.
        const int bound = passedOver.value_or(similarityBound(wanted.size(), edits));
        if (matches.allSettled(bound) || edits > MostPieceEdits || wanted.size() / (edits + 2) < 3)
            return bound;
        std::vector<QByteArray> grams;
        for (const QStringView piece : piecesOf(wanted, edits + 2)) {
            const std::vector<QByteArray> pieceGrams = MemoryText::trigrams(piece);
            if (pieceGrams.empty()) // fewer than three characters of surrogate pairs
                return bound;
            grams.push_back(rarest(pieceGrams, counts));
        }
        for (auto first = grams.begin(); first != grams.end(); ++first) {
            for (auto second = first + 1; second != grams.end(); ++second) {
                if (!counts.contains(*first) || !counts.contains(*second))
                    continue; // no unit holds this pair
                matching.bind(1, quotedForMatch(*first) + " AND " + quotedForMatch(*second));
                for (int rows = 0; matching.step(); ++rows) {
                    if (rows == PairBudget) {
                        matching.reset();
                        passedOver = passedOver.value_or(bound);
                        break;
                    }
                    matches.compare(matching.integer(0));
                }
            }
        }
    }
}

// Past the pieces: the units that share the rarest of the text's trigrams,
// those sharing the rarest first, as far as the budget goes.
void SqliteMemoryStore::findByRareTrigrams(Matches& matches,
                                           const QHash<QByteArray, std::int64_t>& counts,
                                           int budgetShare) const
{
    Statements& s = *m_statements;
    const QString& wanted = matches.wanted();
    // The rarest trigrams say most and cost least to read.
    std::vector<std::pair<std::int64_t, QByteArray>> known;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        known.emplace_back(it.value(), it.key());
    std::sort(known.begin(), known.end());
    s.unitCount.step();
    const auto units = static_cast<double>(s.unitCount.integer(0)) + 1;
    s.unitCount.reset();
    struct Shared
    {
        double weight = 0; // the rarer the trigrams shared, the more they say
        int hits = 0;      // the number of them
    };
    QHash<std::int64_t, Shared> shared;
    std::int64_t postings = 0;
    std::size_t read = 0;
    for (; read < known.size(); ++read) {
        postings += known[read].first;
        if (static_cast<int>(read) >= FewestTrigrams && postings > PostingBudget / budgetShare)
            break;
        const double weight = std::log(units / static_cast<double>(known[read].first));
        s.matching.bind(1, quotedForMatch(known[read].second));
        while (s.matching.step()) {
            Shared& unit = shared[s.matching.integer(0)];
            unit.weight += weight;
            ++unit.hits;
        }
    }
    // Once every trigram that any unit has was read, the trigrams a unit
    // lacks show how many edits it needs at least: an edit takes at most
    // three away.
    const bool allRead = read == known.size();
    const auto trigramCount = static_cast<int>(MemoryText::trigrams(wanted).size());
    std::vector<std::tuple<double, int, std::int64_t>> ranked;
    ranked.reserve(static_cast<std::size_t>(shared.size()));
    for (auto it = shared.cbegin(); it != shared.cend(); ++it)
        ranked.emplace_back(it->weight, it->hits, it.key());
    // Some are passed over unread when their hits show they cannot match.
    const auto kept = std::min<std::size_t>(ranked.size(), 4 * MostCompared / budgetShare);
    std::partial_sort(ranked.begin(), ranked.begin() + static_cast<std::ptrdiff_t>(kept),
                      ranked.end(), std::greater<>());
    ranked.resize(kept);
    int compared = 0;
    for (const auto& [weight, hits, id] : ranked) {
        const int bound =
            allRead ? similarityBound(wanted.size(), (trigramCount - hits + 2) / 3) : 100;
        if (matches.allSettled(bound))
            continue;
        if (++compared > MostCompared / budgetShare)
            break;
        matches.compare(id);
    }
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
    Statement all(m_db, "SELECT id FROM unit ORDER BY id");
    while (std::ssize(units) < limit && all.step())
        take(all.integer(0));
    all.reset();
    return units;
}

std::vector<LanguagePairCount> SqliteMemoryStore::languagePairs() const
{
    Statement query(m_db, "SELECT source_lang, target_lang, count(*) FROM unit "
                          "GROUP BY source_lang, target_lang ORDER BY source_lang, target_lang");
    std::vector<LanguagePairCount> pairs;
    while (query.step())
        pairs.push_back({query.text(0), query.text(1), query.integer(2)});
    return pairs;
}

void SqliteMemoryStore::forEachUnit(const QString& sourceLanguage, const QString& targetLanguage,
                                    const std::function<void(const MemoryUnit&)>& visit) const
{
    Statement query(m_db, (std::string("SELECT ") + UnitColumns +
                           " FROM unit WHERE (?1 = '' OR source_lang = ?1) AND "
                           "(?2 = '' OR target_lang = ?2) ORDER BY id")
                              .c_str());
    query.bind(1, sourceLanguage).bind(2, targetLanguage);
    while (query.step())
        visit(unitFrom(query, 0));
}
