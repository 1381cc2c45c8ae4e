// What a store answers a lookup from its index of the trigrams of the units'
// comparable sources (as MemoryText::trigrams() cuts them): TrigramLookup
// asks the same questions of the file and of the server, so that both find
// the same candidates and so the same matches.
#pragma once

#include "MemoryStore.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

class TrigramIndex
{
public:
    // What a candidate is compared by before the rest of it is read.
    struct Candidate
    {
        QString source;
        QString sourceLanguage;
        QString targetLanguage;
    };

    virtual ~TrigramIndex() = default;

    // The units whose source has this MemoryText::sourceKey().
    virtual std::vector<std::int64_t> unitsWithKey(std::int64_t sourceKey) const = 0;
    // How many units hold each of `grams`; those that none holds are absent.
    virtual QHash<QByteArray, std::int64_t>
    unitCounts(const std::vector<QByteArray>& grams) const = 0;
    // How many units there are.
    virtual std::int64_t unitCount() const = 0;
    // The first `limit` units, by id, that hold both trigrams.
    virtual std::vector<std::int64_t>
    unitsHoldingBoth(const QByteArray& first, const QByteArray& second, int limit) const = 0;
    // Every unit that holds each of `grams`, the first gram's units first.
    virtual void
    forEachHolder(const std::vector<QByteArray>& grams,
                  const std::function<void(std::size_t gram, std::int64_t id)>& visit) const = 0;

    // Says which units are to be compared next, so that a store whose every
    // question costs a round trip can read them at once.
    virtual void prepareCandidates(std::span<const std::int64_t> ids) const { (void)ids; }
    // nullopt when no unit has that id (any more).
    virtual std::optional<Candidate> candidate(std::int64_t id) const = 0;
    virtual MemoryUnit unit(std::int64_t id) const = 0;
};
