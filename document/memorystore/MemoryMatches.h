// The matches of one lookup, ranked the same way whichever store found the
// candidates: each unit is compared once, and what a unit not compared yet
// would need to change the answer is known.
#pragma once

#include "MemoryStore.h"

#include <QSet>
#include <QString>
#include <optional>
#include <vector>

class MemoryMatches
{
public:
    MemoryMatches(const QString& source, int minimum, int limit);

    // The source as it is compared.
    const QString& wanted() const { return m_wanted; }

    // Whether the unit of `id` is seen for the first time.
    bool firstSeen(std::int64_t id);
    // How similar a unit's source is to the source, when at least the minimum.
    std::optional<int> similarityTo(const QString& unitSource) const;
    // A unit whose similarity reached the minimum.
    void take(int similarity, MemoryUnit unit);

    // Whether a unit at most `bound` similar could not be one of the matches
    // returned, or at most tie with them.
    bool allSettled(int bound) const;
    // Whether such a unit could not be better than the best match.
    bool bestSettled(int bound) const;

    // Best first: at one similarity, those that differ in marks only, then
    // the same text, then the most used and the latest.
    std::vector<MemoryMatch> best() &&;

private:
    struct Found
    {
        MemoryMatch match;
        bool onlyMarks;
        bool identical;
    };

    const QString& m_source;
    const QString m_wanted;
    const int m_minimum;
    const int m_limit;
    QSet<std::int64_t> m_seen;
    std::vector<int> m_similarities; // best first, at most the limit
    std::vector<Found> m_found;
};
