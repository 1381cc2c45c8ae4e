#include "PgTrigramWriter.h"

#include "PgSchema.h"
#include "PgTrigramIndex.h"

#include <algorithm>

namespace {

// How many ids wait in memory before they are written as chunks: an import
// of a million units writes each trigram in a few chunks.
constexpr std::size_t MostPendingIds = 4000000;
// How many chunks a trigram has before its small ones are merged.
constexpr std::int64_t MostChunks = 16;

} // namespace

void PgTrigramWriter::clear()
{
    m_postings.clear();
    m_pendingIds = 0;
    m_counts.clear();
}

void PgTrigramWriter::unitAdded(std::int64_t id, const std::vector<std::int64_t>& grams)
{
    ++m_counts[PgTrigramIndex::AllUnits].units;
    for (const std::int64_t gram : grams) {
        m_postings[gram].push_back(id);
        ++m_counts[gram].units;
    }
    m_pendingIds += grams.size();
    if (m_pendingIds >= MostPendingIds)
        writePostings();
}

void PgTrigramWriter::write()
{
    writePostings();
    writeCounts();
    clear();
}

void PgTrigramWriter::writePostings()
{
    if (m_postings.isEmpty())
        return;
    std::vector<std::int64_t> grams;
    std::vector<std::int64_t> units;
    QByteArray ids = "{"; // an array of the chunks' arrays
    for (auto it = m_postings.cbegin(); it != m_postings.cend(); ++it) {
        grams.push_back(it.key());
        units.push_back(static_cast<std::int64_t>(it->size()));
        ids += '"' + PgSchema::array(*it) + "\",";
        ++m_counts[it.key()].chunks;
    }
    ids.back() = '}';
    m_connection.exec("INSERT INTO memory_posting(gram, units, ids) SELECT gram, units, "
                      "ids::bigint[] FROM unnest($1::bigint[], $2::integer[], $3::text[]) AS "
                      "chunk(gram, units, ids)",
                      {PgSchema::array(grams), PgSchema::array(units), ids});
    m_postings.clear();
    m_pendingIds = 0;
}

void PgTrigramWriter::writeCounts()
{
    if (m_counts.isEmpty())
        return;
    // In the order of the trigrams: writers committing at once wait for
    // each other's counts instead of locking them crosswise. The lock on a
    // count is held to the commit, so only one writer merges a trigram.
    std::vector<std::int64_t> grams;
    grams.reserve(static_cast<std::size_t>(m_counts.size()));
    for (auto it = m_counts.cbegin(); it != m_counts.cend(); ++it)
        grams.push_back(it.key());
    std::sort(grams.begin(), grams.end());
    std::vector<std::int64_t> units;
    std::vector<std::int64_t> chunks;
    for (const std::int64_t gram : grams) {
        units.push_back(m_counts[gram].units);
        chunks.push_back(m_counts[gram].chunks);
    }
    const PgResult counted = m_connection.exec(
        "INSERT INTO memory_trigram(gram, units, chunks) "
        "SELECT * FROM unnest($1::bigint[], $2::bigint[], $3::integer[]) "
        "ON CONFLICT (gram) DO UPDATE SET units = memory_trigram.units + EXCLUDED.units, "
        "chunks = memory_trigram.chunks + EXCLUDED.chunks RETURNING gram, chunks",
        {PgSchema::array(grams), PgSchema::array(units), PgSchema::array(chunks)});
    std::vector<std::int64_t> scattered;
    for (int row = 0; row < counted.rows(); ++row) {
        if (counted.integer(row, 1) > MostChunks)
            scattered.push_back(counted.integer(row, 0));
    }
    if (!scattered.empty())
        mergeChunks(PgSchema::array(scattered));
}

// All but the largest chunk of each trigram become one: the ids of a
// trigram that many saves added to are read in two rows again.
void PgTrigramWriter::mergeChunks(const QByteArray& grams)
{
    m_connection.exec("WITH largest AS (SELECT DISTINCT ON (gram) chunk FROM memory_posting "
                      "WHERE gram = ANY($1::bigint[]) ORDER BY gram, units DESC, chunk), "
                      "small AS (DELETE FROM memory_posting WHERE gram = ANY($1::bigint[]) "
                      "AND chunk NOT IN (SELECT chunk FROM largest) RETURNING gram, ids), "
                      "merged AS (SELECT gram, unnest(ids) AS id FROM small) "
                      "INSERT INTO memory_posting(gram, units, ids) "
                      "SELECT gram, count(*), array_agg(id ORDER BY id) FROM merged GROUP BY gram",
                      {grams});
    m_connection.exec("UPDATE memory_trigram SET chunks = 2 WHERE gram = ANY($1::bigint[])",
                      {grams});
}
