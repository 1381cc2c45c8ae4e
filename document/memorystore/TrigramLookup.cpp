#include "TrigramLookup.h"

#include "MemoryText.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <tuple>

namespace {

// How many postings a lookup reads from the trigram index at most, past its
// rarest few trigrams, and how many of the candidates it compares in full:
// together they bound a lookup's time whatever the memory holds.
constexpr std::int64_t PostingBudget = 12000;
constexpr int FewestTrigrams = 3;
constexpr int MostCompared = 300;
// How many units holding a pair of pieces of a text a lookup compares at
// most, and for how many edits it looks at pieces: a second round finds a
// little more for half as much time again.
constexpr int PairBudget = 100;
constexpr qsizetype MostPieceEdits = 1;

// The most similar a unit can be to a text of `length` when it needs at
// least `edits` edits: a longer unit needs as many more edits as it is longer.
int similarityBound(qsizetype length, qsizetype edits)
{
    return length + edits == 0 ? 100 : static_cast<int>(100 * length / (length + edits));
}

// The trigram of `grams` that the fewest units hold: a query for it costs
// least and still finds every unit that holds all of them.
QByteArray rarest(const std::vector<QByteArray>& grams,
                  const QHash<QByteArray, std::int64_t>& counts)
{
    return *std::min_element(grams.begin(), grams.end(),
                             [&counts](const QByteArray& a, const QByteArray& b) {
                                 return counts.value(a) < counts.value(b);
                             });
}

// `text` cut into `count` pieces of about the same length, never inside a
// surrogate pair.
std::vector<QStringView> piecesOf(QStringView text, qsizetype count)
{
    std::vector<QStringView> pieces;
    qsizetype from = 0;
    for (qsizetype i = 1; i <= count; ++i) {
        qsizetype to = text.size() * i / count;
        if (to < text.size() && text[to].isLowSurrogate())
            ++to;
        pieces.push_back(text.mid(from, to - from));
        from = to;
    }
    return pieces;
}

} // namespace

TrigramLookup::TrigramLookup(const TrigramIndex& index, const QString& source,
                             const QString& sourceLanguage, const QString& targetLanguage,
                             int minimum, int limit)
    : MemoryMatches(source, minimum, limit), m_index(index), m_sourceLanguage(sourceLanguage),
      m_targetLanguage(targetLanguage), m_minimum(minimum)
{}

std::vector<MemoryMatch> TrigramLookup::run() &&
{
    // Identical sources are found by their key, whatever the trigrams say.
    compare(
        m_index.unitsWithKey(MemoryText::sourceKey(m_sourceLanguage, m_targetLanguage, wanted())));
    // Only the same comparable text reaches 100.
    if (m_minimum < 100) {
        const QHash<QByteArray, std::int64_t> counts =
            m_index.unitCounts(MemoryText::trigrams(wanted()));
        const int passedOver = findByPieces(counts);
        // Once the best match is certain, the rarest trigrams only fill the
        // list: a smaller share of the budget does.
        if (!allSettled(passedOver))
            findByRareTrigrams(counts, bestSettled(passedOver) ? 4 : 1);
    }
    return std::move(*this).best();
}

void TrigramLookup::compare(std::span<const std::int64_t> ids)
{
    m_index.prepareCandidates(ids);
    for (const std::int64_t id : ids)
        compare(id);
}

void TrigramLookup::compare(std::int64_t id)
{
    if (!firstSeen(id))
        return;
    const std::optional<TrigramIndex::Candidate> candidate = m_index.candidate(id);
    if (!candidate || candidate->sourceLanguage != m_sourceLanguage ||
        candidate->targetLanguage != m_targetLanguage)
        return;
    if (const std::optional<int> similarity = similarityTo(candidate->source))
        take(*similarity, m_index.unit(id));
}

// A unit at most `edits` edits away holds two of `edits + 2` pieces of the
// text unchanged, and so the rarest trigram of each of the two: rounds of
// growing edits compare the units holding such a pair. Returns the highest
// similarity a unit not compared can have: lower with each round, until a
// pair is held by too many units to compare them all.
int TrigramLookup::findByPieces(const QHash<QByteArray, std::int64_t>& counts)
{
    const QString& text = wanted();
    std::optional<int> passedOver;
    for (qsizetype edits = 1;; ++edits) {
        // Every unit fewer edits away has been compared, unless passed over.
        const int bound = passedOver.value_or(similarityBound(text.size(), edits));
        if (allSettled(bound) || edits > MostPieceEdits || text.size() / (edits + 2) < 3)
            return bound;
        std::vector<QByteArray> grams;
        for (const QStringView piece : piecesOf(text, edits + 2)) {
            const std::vector<QByteArray> pieceGrams = MemoryText::trigrams(piece);
            if (pieceGrams.empty()) // fewer than three characters of surrogate pairs
                return bound;
            grams.push_back(rarest(pieceGrams, counts));
        }
        for (auto first = grams.begin(); first != grams.end(); ++first) {
            for (auto second = first + 1; second != grams.end(); ++second) {
                if (!counts.contains(*first) || !counts.contains(*second))
                    continue; // no unit holds this pair
                std::vector<std::int64_t> ids =
                    m_index.unitsHoldingBoth(*first, *second, PairBudget + 1);
                if (std::ssize(ids) > PairBudget) {
                    ids.resize(PairBudget);
                    passedOver = passedOver.value_or(bound);
                }
                compare(ids);
            }
        }
    }
}

// Past the pieces: the units that share the rarest of the text's trigrams,
// those sharing the rarest first, as far as the budget goes.
void TrigramLookup::findByRareTrigrams(const QHash<QByteArray, std::int64_t>& counts,
                                       int budgetShare)
{
    const QString& text = wanted();
    // The rarest trigrams say most and cost least to read.
    std::vector<std::pair<std::int64_t, QByteArray>> known;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        known.emplace_back(it.value(), it.key());
    std::sort(known.begin(), known.end());
    std::vector<QByteArray> read;
    std::vector<double> weights; // the rarer the trigram, the more it says
    const auto units = static_cast<double>(m_index.unitCount()) + 1;
    std::int64_t postings = 0;
    for (const auto& [count, gram] : known) {
        postings += count;
        if (std::ssize(read) >= FewestTrigrams && postings > PostingBudget / budgetShare)
            break;
        read.push_back(gram);
        weights.push_back(std::log(units / static_cast<double>(count)));
    }
    struct Shared
    {
        double weight = 0;
        int hits = 0; // the number of trigrams shared
    };
    QHash<std::int64_t, Shared> shared;
    m_index.forEachHolder(read, [&shared, &weights](std::size_t gram, std::int64_t id) {
        Shared& unit = shared[id];
        unit.weight += weights[gram];
        ++unit.hits;
    });
    // Once every trigram that any unit has was read, the trigrams a unit
    // lacks show how many edits it needs at least: an edit takes at most
    // three away.
    const bool allRead = read.size() == known.size();
    const auto trigramCount = static_cast<int>(MemoryText::trigrams(text).size());
    std::vector<std::tuple<double, int, std::int64_t>> ranked;
    ranked.reserve(static_cast<std::size_t>(shared.size()));
    for (auto it = shared.cbegin(); it != shared.cend(); ++it)
        ranked.emplace_back(it->weight, it->hits, it.key());
    // Some are passed over unread when their hits show they cannot match.
    const auto kept = std::min<std::size_t>(ranked.size(), 4 * MostCompared / budgetShare);
    std::partial_sort(ranked.begin(), ranked.begin() + static_cast<std::ptrdiff_t>(kept),
                      ranked.end(), std::greater<>());
    ranked.resize(kept);
    std::vector<std::int64_t> ids;
    ids.reserve(kept);
    for (const auto& [weight, hits, id] : ranked)
        ids.push_back(id);
    const int mostCompared = MostCompared / budgetShare;
    int compared = 0;
    std::size_t prepared = 0;
    for (std::size_t i = 0; i < ranked.size(); ++i) {
        const int hits = std::get<1>(ranked[i]);
        const int bound =
            allRead ? similarityBound(text.size(), (trigramCount - hits + 2) / 3) : 100;
        if (allSettled(bound))
            continue;
        if (++compared > mostCompared)
            break;
        if (i >= prepared) {
            prepared =
                std::min(ids.size(), i + static_cast<std::size_t>(mostCompared - compared + 1));
            m_index.prepareCandidates(std::span(ids).subspan(i, prepared - i));
        }
        compare(ids[i]);
    }
}
