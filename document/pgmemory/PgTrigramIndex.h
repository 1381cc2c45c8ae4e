// The trigram index of the memory's tables on a server, as a lookup asks
// it: the same trigrams the file's index holds, each packed into a bigint
// (three code points of 21 bits), with the ids of the units that hold it
// (PgTrigramWriter writes them). Candidates are read at once, since every
// question is a round trip.
#pragma once

#include "PgConnection.h"
#include "TrigramIndex.h"

#include <QHash>

class PgTrigramIndex : public TrigramIndex
{
public:
    explicit PgTrigramIndex(const PgConnection& connection) : m_connection(connection) {}

    // One trigram (UTF-8, three code points) as it is packed, and several.
    static std::int64_t packed(const QByteArray& gram);
    static std::vector<std::int64_t> packed(const std::vector<QByteArray>& grams);
    // The row of memory_trigram that counts all units: no trigram packs to
    // 0, since a text on the server holds no NUL.
    static constexpr std::int64_t AllUnits = 0;

    // The columns candidates are read with, and a unit from them.
    static const char* const UnitColumns;
    static MemoryUnit unitFrom(const PgResult& rows, int row, int first);

    std::vector<std::int64_t> unitsWithKey(std::int64_t sourceKey) const override;
    QHash<QByteArray, std::int64_t> unitCounts(const std::vector<QByteArray>& grams) const override;
    std::int64_t unitCount() const override;
    std::vector<std::int64_t> unitsHoldingBoth(const QByteArray& first, const QByteArray& second,
                                               int limit) const override;
    void forEachHolder(const std::vector<QByteArray>& grams,
                       const std::function<void(std::size_t, std::int64_t)>& visit) const override;
    void prepareCandidates(std::span<const std::int64_t> ids) const override;
    std::optional<Candidate> candidate(std::int64_t id) const override;
    MemoryUnit unit(std::int64_t id) const override;

private:
    const MemoryUnit* cached(std::int64_t id) const;

    const PgConnection& m_connection;
    mutable QHash<std::int64_t, MemoryUnit> m_units; // read for this lookup
};
