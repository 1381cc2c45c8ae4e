#include "MemoryMatches.h"

#include "MemoryText.h"

#include <algorithm>
#include <tuple>

MemoryMatches::MemoryMatches(const QString& source, int minimum, int limit)
    : m_source(source), m_wanted(MemoryText::comparable(source)), m_minimum(minimum), m_limit(limit)
{}

bool MemoryMatches::firstSeen(std::int64_t id)
{
    if (m_seen.contains(id))
        return false;
    m_seen.insert(id);
    return true;
}

std::optional<int> MemoryMatches::similarityTo(const QString& unitSource) const
{
    return MemoryText::similarity(m_wanted, MemoryText::comparable(unitSource), m_minimum);
}

void MemoryMatches::take(int similarity, MemoryUnit unit)
{
    m_similarities.insert(std::upper_bound(m_similarities.begin(), m_similarities.end(), similarity,
                                           std::greater<>()),
                          similarity);
    if (std::ssize(m_similarities) > m_limit)
        m_similarities.pop_back();
    const bool onlyMarks = MemoryText::differOnlyInMarks(m_source, unit.source);
    const bool identical = unit.source == m_source;
    m_found.push_back({{similarity, std::move(unit)}, onlyMarks, identical});
}

bool MemoryMatches::allSettled(int bound) const
{
    return bound < m_minimum ||
           (std::ssize(m_similarities) == m_limit && m_limit > 0 && bound <= m_similarities.back());
}

bool MemoryMatches::bestSettled(int bound) const
{
    return bound < m_minimum || (!m_similarities.empty() && bound <= m_similarities.front());
}

std::vector<MemoryMatch> MemoryMatches::best() &&
{
    // The texts last, so that the order does not hang on how they were found.
    std::sort(m_found.begin(), m_found.end(), [](const Found& a, const Found& b) {
        const auto order = [](const Found& f) {
            const MemoryUnit& unit = f.match.unit;
            return std::tie(f.match.similarity, f.onlyMarks, f.identical, unit.useCount,
                            unit.changed, unit.source, unit.translation);
        };
        return order(a) > order(b);
    });
    std::vector<MemoryMatch> matches;
    for (Found& f : m_found) {
        if (std::ssize(matches) == m_limit)
            break;
        matches.push_back(std::move(f.match));
    }
    return matches;
}
