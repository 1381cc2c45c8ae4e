#include "PgSchema.h"

#include "MemoryStore.h"
#include "MemoryText.h"
#include "PgTrigramIndex.h"
#include "PgTrigramWriter.h"

#include <vector>

namespace PgSchema {

namespace {

void indexSourceTrigrams(const PgConnection& connection);

// The version of the tables this program makes; each step of Upgrades takes
// them one version further: its statements, then its function when it has one.
constexpr int SchemaVersion = 3;
struct Upgrade
{
    const char* sql;
    void (*fill)(const PgConnection&) = nullptr;
};
const Upgrade Upgrades[SchemaVersion] = {
    {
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
)"},
    // The glossary beside the memory.
    {R"(
CREATE TABLE glossary_term(
    id bigserial PRIMARY KEY,
    source_lang text NOT NULL,
    target_lang text NOT NULL,
    source text NOT NULL,
    note text NOT NULL,
    case_sensitive boolean NOT NULL,
    UNIQUE(source_lang, target_lang, source)
);
CREATE TABLE glossary_translation(
    term bigint NOT NULL REFERENCES glossary_term ON DELETE CASCADE,
    position integer NOT NULL,
    translation text NOT NULL,
    PRIMARY KEY(term, position)
);
)"},
    // The same trigrams as the file's index, so that a lookup finds the same
    // candidates there: pg_trgm's similarity reads every unit sharing a word
    // trigram with the query, too many in a large memory.
    {R"(
CREATE TABLE memory_trigram(gram bigint PRIMARY KEY, units bigint NOT NULL, chunks integer NOT NULL);
CREATE TABLE memory_posting(
    chunk bigserial PRIMARY KEY,
    gram bigint NOT NULL,
    units integer NOT NULL,
    ids bigint[] NOT NULL
);
CREATE INDEX memory_posting_by_gram ON memory_posting(gram);
)",
     indexSourceTrigrams},
};

// The trigrams of the units there are.
void indexSourceTrigrams(const PgConnection& connection)
{
    PgTrigramWriter writer(connection);
    connection.run("DECLARE sources NO SCROLL CURSOR FOR "
                   "SELECT id, comparable_source FROM memory_unit ORDER BY id");
    for (;;) {
        const PgResult part = connection.exec("FETCH 2000 FROM sources");
        if (part.rows() == 0)
            break;
        for (int row = 0; row < part.rows(); ++row)
            writer.unitAdded(part.integer(row, 0),
                             PgTrigramIndex::packed(MemoryText::trigrams(part.text(row, 1))));
    }
    connection.run("CLOSE sources");
    writer.write();
}

// Held while the tables are made or upgraded, so that programs starting at
// once do it one after another: "LGM1".
constexpr const char* SchemaLock = "1279741233";

} // namespace

void throwError(const QString& message, PgConnection::FailureKind kind)
{
    switch (kind) {
    case PgConnection::FailureKind::Lost:
        throw MemoryUnreachable(message.toStdString());
    case PgConnection::FailureKind::Conflict:
        throw MemoryConflict(message.toStdString());
    case PgConnection::FailureKind::Refused:
        break;
    }
    throw MemoryError(message.toStdString());
}

QByteArray number(std::int64_t value)
{
    return QByteArray::number(static_cast<qlonglong>(value));
}

QByteArray array(std::span<const std::int64_t> values)
{
    QByteArray text = "{";
    for (const std::int64_t value : values)
        text += number(value) + ',';
    if (text.size() > 1)
        text.chop(1);
    return text + '}';
}

void prepare(const PgConnection& connection)
{
    connection.run("BEGIN");
    try {
        connection.exec("SELECT pg_advisory_xact_lock($1)", {SchemaLock});
        const PgResult found = connection.exec("SELECT to_regclass('memory_schema') IS NOT NULL");
        const int version =
            found.boolean(0, 0)
                ? static_cast<int>(
                      connection.exec("SELECT version FROM memory_schema").integer(0, 0))
                : 0;
        if (version > SchemaVersion)
            throw MemoryError(
                QStringLiteral("%1: the memory's tables there are of version %2, newer than this "
                               "program knows (%3): use a newer version of the program")
                    .arg(connection.shownLocation())
                    .arg(version)
                    .arg(SchemaVersion)
                    .toStdString());
        if (version == 0)
            connection.run("CREATE TABLE memory_schema(version integer NOT NULL);"
                           "INSERT INTO memory_schema VALUES(0)");
        for (int step = version; step < SchemaVersion; ++step) {
            connection.run(Upgrades[step].sql);
            if (Upgrades[step].fill)
                Upgrades[step].fill(connection);
        }
        connection.exec("UPDATE memory_schema SET version = $1", {number(SchemaVersion)});
        connection.run("COMMIT");
    } catch (...) {
        connection.tryRun("ROLLBACK");
        throw;
    }
}

} // namespace PgSchema
