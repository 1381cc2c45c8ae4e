// One lookup of the memory over a store's trigram index: which units it
// compares, within a bound of reads and comparisons whatever the memory
// holds, and the matches they give. Either store answers the same questions
// the same way, so a lookup finds the same matches in a file and on a server.
#pragma once

#include "MemoryMatches.h"
#include "TrigramIndex.h"

#include <QHash>
#include <QString>
#include <span>
#include <vector>

class TrigramLookup : private MemoryMatches
{
public:
    TrigramLookup(const TrigramIndex& index, const QString& source, const QString& sourceLanguage,
                  const QString& targetLanguage, int minimum, int limit);

    // The units whose source is at least the minimum similar, best first.
    std::vector<MemoryMatch> run() &&;

private:
    // Compares the units of `ids` not compared yet, in that order.
    void compare(std::span<const std::int64_t> ids);
    void compare(std::int64_t id);
    int findByPieces(const QHash<QByteArray, std::int64_t>& counts);
    // `budgetShare`: 1 for the whole budget of postings and comparisons, 2 for half.
    void findByRareTrigrams(const QHash<QByteArray, std::int64_t>& counts, int budgetShare);

    const TrigramIndex& m_index;
    const QString& m_sourceLanguage;
    const QString& m_targetLanguage;
    const int m_minimum;
};
