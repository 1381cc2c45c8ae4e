#include "PgTrigramIndex.h"

#include "PgSchema.h"

#include <string>

const char* const PgTrigramIndex::UnitColumns =
    "source, translation, source_lang, target_lang, origin_file, origin_section, origin_item, "
    "added, changed, use_count";

MemoryUnit PgTrigramIndex::unitFrom(const PgResult& rows, int row, int first)
{
    return {rows.text(row, first),        rows.text(row, first + 1),
            rows.text(row, first + 2),    rows.text(row, first + 3),
            rows.text(row, first + 4),    rows.text(row, first + 5),
            rows.text(row, first + 6),    rows.integer(row, first + 7),
            rows.integer(row, first + 8), static_cast<int>(rows.integer(row, first + 9))};
}

std::int64_t PgTrigramIndex::packed(const QByteArray& gram)
{
    // Valid UTF-8 of three code points, as MemoryText::trigrams() cuts it.
    std::int64_t value = 0;
    for (qsizetype i = 0; i < gram.size();) {
        const auto lead = static_cast<unsigned char>(gram[i]);
        const int length = lead < 0x80 ? 1 : lead < 0xe0 ? 2 : lead < 0xf0 ? 3 : 4;
        std::int64_t codePoint = length == 1   ? lead
                                 : length == 2 ? lead & 0x1f
                                 : length == 3 ? lead & 0x0f
                                               : lead & 0x07;
        for (int k = 1; k < length && i + k < gram.size(); ++k)
            codePoint = (codePoint << 6) | (static_cast<unsigned char>(gram[i + k]) & 0x3f);
        value = (value << 21) | codePoint;
        i += length;
    }
    return value;
}

std::vector<std::int64_t> PgTrigramIndex::packed(const std::vector<QByteArray>& grams)
{
    std::vector<std::int64_t> values;
    values.reserve(grams.size());
    for (const QByteArray& gram : grams)
        values.push_back(packed(gram));
    return values;
}

std::vector<std::int64_t> PgTrigramIndex::unitsWithKey(std::int64_t sourceKey) const
{
    const PgResult found =
        m_connection.exec("SELECT id FROM memory_unit WHERE source_key = $1 ORDER BY id",
                          {PgSchema::number(sourceKey)});
    std::vector<std::int64_t> ids;
    for (int row = 0; row < found.rows(); ++row)
        ids.push_back(found.integer(row, 0));
    return ids;
}

QHash<QByteArray, std::int64_t>
PgTrigramIndex::unitCounts(const std::vector<QByteArray>& grams) const
{
    const std::vector<std::int64_t> values = packed(grams);
    QHash<std::int64_t, QByteArray> byPacked;
    for (std::size_t i = 0; i < grams.size(); ++i)
        byPacked.insert(values[i], grams[i]);
    const PgResult found =
        m_connection.exec("SELECT gram, units FROM memory_trigram WHERE gram = ANY($1::bigint[])",
                          {PgSchema::array(values)});
    QHash<QByteArray, std::int64_t> counts;
    for (int row = 0; row < found.rows(); ++row)
        counts.insert(byPacked.value(found.integer(row, 0)), found.integer(row, 1));
    return counts;
}

std::int64_t PgTrigramIndex::unitCount() const
{
    // Ids leave gaps where an add counted one more use.
    const PgResult found = m_connection.exec("SELECT units FROM memory_trigram WHERE gram = $1",
                                             {PgSchema::number(AllUnits)});
    return found.rows() ? found.integer(0, 0) : 0;
}

std::vector<std::int64_t>
PgTrigramIndex::unitsHoldingBoth(const QByteArray& first, const QByteArray& second, int limit) const
{
    const PgResult found = m_connection.exec(
        "SELECT id FROM (SELECT unnest(ids) AS id FROM memory_posting WHERE gram = $1) AS first "
        "WHERE id IN (SELECT unnest(ids) FROM memory_posting WHERE gram = $2) "
        "ORDER BY id LIMIT $3",
        {PgSchema::number(packed(first)), PgSchema::number(packed(second)),
         PgSchema::number(limit)});
    std::vector<std::int64_t> ids;
    for (int row = 0; row < found.rows(); ++row)
        ids.push_back(found.integer(row, 0));
    return ids;
}

void PgTrigramIndex::forEachHolder(
    const std::vector<QByteArray>& grams,
    const std::function<void(std::size_t, std::int64_t)>& visit) const
{
    const std::vector<std::int64_t> values = packed(grams);
    QHash<std::int64_t, std::size_t> position;
    for (std::size_t i = 0; i < values.size(); ++i)
        position.insert(values[i], i);
    const PgResult found =
        m_connection.exec("SELECT gram, ids FROM memory_posting WHERE gram = ANY($1::bigint[])",
                          {PgSchema::array(values)});
    // In the order of the trigrams, which the server need not keep.
    std::vector<std::vector<std::int64_t>> holders(grams.size());
    for (int row = 0; row < found.rows(); ++row)
        found.appendIntegers(row, 1, holders[position.value(found.integer(row, 0))]);
    for (std::size_t gram = 0; gram < holders.size(); ++gram)
        for (const std::int64_t id : holders[gram])
            visit(gram, id);
}

void PgTrigramIndex::prepareCandidates(std::span<const std::int64_t> ids) const
{
    std::vector<std::int64_t> unread;
    for (const std::int64_t id : ids) {
        if (!m_units.contains(id))
            unread.push_back(id);
    }
    if (unread.empty())
        return;
    const PgResult found = m_connection.exec((std::string("SELECT id, ") + UnitColumns +
                                              " FROM memory_unit WHERE id = ANY($1::bigint[])")
                                                 .c_str(),
                                             {PgSchema::array(unread)});
    for (int row = 0; row < found.rows(); ++row)
        m_units.insert(found.integer(row, 0), unitFrom(found, row, 1));
}

const MemoryUnit* PgTrigramIndex::cached(std::int64_t id) const
{
    if (!m_units.contains(id))
        prepareCandidates(std::span(&id, 1));
    const auto found = m_units.constFind(id);
    return found == m_units.cend() ? nullptr : &*found;
}

std::optional<TrigramIndex::Candidate> PgTrigramIndex::candidate(std::int64_t id) const
{
    const MemoryUnit* unit = cached(id);
    if (!unit)
        return std::nullopt;
    return Candidate{unit->source, unit->sourceLanguage, unit->targetLanguage};
}

MemoryUnit PgTrigramIndex::unit(std::int64_t id) const
{
    const MemoryUnit* unit = cached(id);
    return unit ? *unit : MemoryUnit{};
}
