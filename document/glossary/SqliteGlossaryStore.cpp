#include "SqliteGlossaryStore.h"

#include "SqliteStatement.h"

#include <sqlite3.h>
#include <string>

namespace {

constexpr int BusyTimeout = 30000;                // milliseconds, as the memory waits
constexpr int MemoryApplicationId = 0x4c474d31;   // "LGM1": a translation memory
constexpr int GlossaryApplicationId = 0x4c474731; // "LGG1": a glossary of its own

// Tables of their own, made where missing: a memory gets them beside its
// tables without a change to its schema version, which older programs check.
const char* const Schema = R"(
CREATE TABLE IF NOT EXISTS glossary_term(
    id INTEGER PRIMARY KEY,
    source_lang TEXT NOT NULL,
    target_lang TEXT NOT NULL,
    source TEXT NOT NULL,
    note TEXT NOT NULL,
    case_sensitive INTEGER NOT NULL,
    UNIQUE(source_lang, target_lang, source)
);
CREATE TABLE IF NOT EXISTS glossary_translation(
    term INTEGER NOT NULL,
    position INTEGER NOT NULL,
    translation TEXT NOT NULL,
    PRIMARY KEY(term, position)
) WITHOUT ROWID;
)";

// Every SQLite error is a GlossaryError that names the file.
[[noreturn]] void throwError(sqlite3* db, int)
{
    // Only the connection is at hand here, so the file name is asked of SQLite; fail() has m_path
    // for it.
    throw GlossaryError(QStringLiteral("%1: %2")
                            .arg(QString::fromUtf8(sqlite3_db_filename(db, "main")),
                                 QString::fromUtf8(sqlite3_errmsg(db)))
                            .toStdString());
}

class Statement : public SqliteStatement
{
public:
    Statement(sqlite3* db, const char* sql) : SqliteStatement(db, sql, throwError) {}
};

std::int64_t singleInteger(sqlite3* db, const char* sql)
{
    Statement query(db, sql);
    query.step();
    const std::int64_t value = query.integer(0);
    query.reset();
    return value;
}

} // namespace

// The statements for writing, prepared once and used for each term. They need the tables to exist
// when they are built, and must be gone before the connection is closed.
class SqliteGlossaryStore::Statements
{
public:
    explicit Statements(sqlite3* db)
        : findTerm(db, "SELECT id FROM glossary_term WHERE source_lang = ?1 AND "
                       "target_lang = ?2 AND source = ?3"),
          insertTerm(db, "INSERT INTO glossary_term(source_lang, target_lang, source, note, "
                         "case_sensitive) VALUES(?1, ?2, ?3, ?4, ?5)"),
          updateTerm(db, "UPDATE glossary_term SET note = iif(?2 = '', note, ?2), "
                         "case_sensitive = ?3 WHERE id = ?1"),
          translations(db, "SELECT translation FROM glossary_translation WHERE term = ?1 "
                           "ORDER BY position"),
          insertTranslation(db, "INSERT INTO glossary_translation(term, position, translation) "
                                "VALUES(?1, ?2, ?3)"),
          begin(db, "BEGIN IMMEDIATE"), commit(db, "COMMIT")
    {}

    Statement findTerm;
    Statement insertTerm;
    Statement updateTerm;
    Statement translations;
    Statement insertTranslation;
    Statement begin;
    Statement commit;
};

SqliteGlossaryStore::SqliteGlossaryStore(const QString& path) : m_path(path)
{
    open();
}

SqliteGlossaryStore::~SqliteGlossaryStore() = default;

void SqliteGlossaryStore::fail() const
{
    throw GlossaryError(QStringLiteral("%1: %2")
                            .arg(m_path, QString::fromUtf8(sqlite3_errmsg(db())))
                            .toStdString());
}

void SqliteGlossaryStore::exec(const char* sql) const
{
    if (sqlite3_exec(db(), sql, nullptr, nullptr, nullptr) != SQLITE_OK)
        fail();
}

void SqliteGlossaryStore::open()
{
    m_file = std::make_unique<SqliteFile>(
        m_path, BusyTimeout, [](const std::string& message) { throw GlossaryError(message); });
    try {
        // Decided inside a write transaction: another program may be making
        // the same file.
        exec("BEGIN IMMEDIATE");
        const std::int64_t id = singleInteger(db(), "PRAGMA application_id");
        if (id == 0 && singleInteger(db(), "SELECT count(*) FROM sqlite_master") == 0)
            exec(("PRAGMA application_id = " + std::to_string(GlossaryApplicationId)).c_str());
        else if (id != MemoryApplicationId && id != GlossaryApplicationId)
            throw GlossaryError(
                (m_path + QStringLiteral(": not a glossary or translation memory")).toStdString());
        exec(Schema);
        exec("COMMIT");
        exec("PRAGMA journal_mode = WAL");
        m_statements = std::make_unique<Statements>(db());
    } catch (...) {
        m_statements.reset();
        m_file.reset();
        throw;
    }
}

void SqliteGlossaryStore::begin()
{
    m_statements->begin.run();
}

void SqliteGlossaryStore::rollback() noexcept
{
    sqlite3_exec(db(), "ROLLBACK", nullptr, nullptr, nullptr);
}

bool SqliteGlossaryStore::add(const LanguagePair& pair, const GlossaryTerm& term)
{
    Statements& s = *m_statements;
    s.findTerm.bind(1, pair.source).bind(2, pair.target).bind(3, term.source);
    const bool isNew = !s.findTerm.step();
    std::int64_t id = 0;
    QStringList held;
    if (isNew) {
        s.insertTerm.bind(1, pair.source)
            .bind(2, pair.target)
            .bind(3, term.source)
            .bind(4, term.note)
            .bind(5, std::int64_t{term.caseSensitive})
            .run();
        id = sqlite3_last_insert_rowid(db());
    } else {
        id = s.findTerm.integer(0);
        s.findTerm.reset();
        s.updateTerm.bind(1, id).bind(2, term.note).bind(3, std::int64_t{term.caseSensitive}).run();
        s.translations.bind(1, id);
        while (s.translations.step())
            held.append(s.translations.text(0));
    }
    for (const QString& translation : term.translations) {
        if (held.contains(translation))
            continue;
        s.insertTranslation.bind(1, id)
            .bind(2, std::int64_t{held.size()})
            .bind(3, translation)
            .run();
        held.append(translation);
    }
    return isNew;
}

void SqliteGlossaryStore::commit()
{
    m_statements->commit.run();
}

void SqliteGlossaryStore::forEachTerm(
    const std::function<void(const LanguagePair&, const GlossaryTerm&)>& visit) const
{
    Statement query(db(), "SELECT t.id, t.source_lang, t.target_lang, t.source, t.note, "
                          "t.case_sensitive, x.translation FROM glossary_term t "
                          "JOIN glossary_translation x ON x.term = t.id "
                          "ORDER BY t.source_lang, t.target_lang, t.source, t.id, x.position");
    std::int64_t current = -1;
    LanguagePair termPair;
    GlossaryTerm term;
    const auto visitCurrent = [&] {
        if (current >= 0)
            visit(termPair, term);
    };
    while (query.step()) {
        if (query.integer(0) != current) {
            visitCurrent();
            current = query.integer(0);
            termPair = {query.text(1), query.text(2)};
            term = {query.text(3), {}, query.text(4), query.integer(5) != 0};
        }
        term.translations.append(query.text(6));
    }
    visitCurrent();
}

std::vector<LanguagePair> SqliteGlossaryStore::languagePairs() const
{
    Statement query(db(), "SELECT DISTINCT source_lang, target_lang FROM glossary_term "
                          "ORDER BY source_lang, target_lang");
    std::vector<LanguagePair> pairs;
    while (query.step())
        pairs.push_back({query.text(0), query.text(1)});
    return pairs;
}
