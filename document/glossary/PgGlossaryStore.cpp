#include "PgGlossaryStore.h"

#include "MemoryStore.h"
#include "PgSchema.h"

namespace {

[[noreturn]] void throwError(const QString& message, PgConnection::FailureKind)
{
    throw GlossaryError(message.toStdString());
}

} // namespace

PgGlossaryStore::PgGlossaryStore(const QString& location) : m_connection(location, throwError)
{
    // A MemoryError from preparing the tables is turned into a GlossaryError, the one type the
    // header promises.
    try {
        PgSchema::prepare(m_connection);
    } catch (const MemoryError& error) {
        throw GlossaryError(error.what());
    }
}

void PgGlossaryStore::begin()
{
    // Done before BEGIN, as a new connection would know nothing of a transaction opened on the old
    // one; add() and commit() therefore don't reconnect.
    m_connection.reconnectIfLost();
    m_connection.run("BEGIN");
}

// Returns true when the term is new: xmax is 0 in a row just inserted, but set in one that the
// conflict clause updated. An empty note keeps the stored note, while case_sensitive is
// overwritten.
bool PgGlossaryStore::add(const LanguagePair& pair, const GlossaryTerm& term)
{
    // One statement: a term added by another program at once is met, not doubled.
    const PgResult added = m_connection.exec(
        "INSERT INTO glossary_term(source_lang, target_lang, source, note, case_sensitive) "
        "VALUES($1, $2, $3, $4, $5) ON CONFLICT (source_lang, target_lang, source) DO UPDATE "
        "SET note = CASE WHEN EXCLUDED.note = '' THEN glossary_term.note ELSE EXCLUDED.note "
        "END, case_sensitive = EXCLUDED.case_sensitive RETURNING id, xmax = 0",
        {pair.source.toUtf8(), pair.target.toUtf8(), term.source.toUtf8(), term.note.toUtf8(),
         term.caseSensitive ? "true" : "false"});
    const QByteArray id = PgSchema::number(added.integer(0, 0));
    const PgResult translations = m_connection.exec(
        "SELECT translation FROM glossary_translation WHERE term = $1 ORDER BY position", {id});
    QStringList held;
    for (int row = 0; row < translations.rows(); ++row)
        held.append(translations.text(row, 0));
    for (const QString& translation : term.translations) {
        if (held.contains(translation))
            continue;
        // Positions go on from those held: with two stored at 0 and 1, the next new translation
        // gets 2. Appending it to `held` also skips a repeat within the same term.
        m_connection.exec(
            "INSERT INTO glossary_translation(term, position, translation) VALUES($1, $2, $3)",
            {id, PgSchema::number(held.size()), translation.toUtf8()});
        held.append(translation);
    }
    return added.boolean(0, 1);
}

void PgGlossaryStore::commit()
{
    m_connection.run("COMMIT");
}

void PgGlossaryStore::rollback() noexcept
{
    m_connection.tryRun("ROLLBACK");
}

void PgGlossaryStore::forEachTerm(
    const std::function<void(const LanguagePair&, const GlossaryTerm&)>& visit) const
{
    m_connection.reconnectIfLost();
    // The "C" collation sorts by bytes, whatever the locale of the database. The inner join leaves
    // out terms that have no translation.
    const PgResult rows = m_connection.exec(
        "SELECT t.id, t.source_lang, t.target_lang, t.source, t.note, t.case_sensitive, "
        "x.translation FROM glossary_term t JOIN glossary_translation x ON x.term = t.id "
        "ORDER BY t.source_lang COLLATE \"C\", t.target_lang COLLATE \"C\", "
        "t.source COLLATE \"C\", t.id, x.position");
    std::int64_t current = -1;
    LanguagePair termPair;
    GlossaryTerm term;
    for (int row = 0; row < rows.rows(); ++row) {
        if (rows.integer(row, 0) != current) {
            if (current >= 0)
                visit(termPair, term);
            current = rows.integer(row, 0);
            termPair = {rows.text(row, 1), rows.text(row, 2)};
            term = {rows.text(row, 3), {}, rows.text(row, 4), rows.boolean(row, 5)};
        }
        term.translations.append(rows.text(row, 6));
    }
    // The loop visits a term only when the next id turns up, so the last one is still due here;
    // with no rows `current` stays -1 and nothing is visited.
    if (current >= 0)
        visit(termPair, term);
}

std::vector<LanguagePair> PgGlossaryStore::languagePairs() const
{
    m_connection.reconnectIfLost();
    const PgResult rows =
        m_connection.exec("SELECT DISTINCT source_lang, target_lang FROM glossary_term "
                          "ORDER BY source_lang COLLATE \"C\", target_lang COLLATE \"C\"");
    std::vector<LanguagePair> pairs;
    for (int row = 0; row < rows.rows(); ++row)
        pairs.push_back({rows.text(row, 0), rows.text(row, 1)});
    return pairs;
}
