#include "WordDiff.h"

#include "MemoryText.h"

#include <QString>
#include <algorithm>
#include <cstdint>

namespace WordDiff {

namespace {

struct Word
{
    MemoryText::Span range;
    QString key; // as the memory compares it
};

bool isWordCharacter(QChar c)
{
    return c.isLetterOrNumber() || c.isMark() || c == u'&' || c == u'_';
}

std::vector<Word> wordsOf(QStringView text)
{
    std::vector<Word> words;
    qsizetype i = 0;
    while (i < text.size()) {
        if (text[i].isSpace()) {
            ++i;
            continue;
        }
        qsizetype end = i + 1;
        if (isWordCharacter(text[i])) {
            while (end < text.size() && isWordCharacter(text[end]))
                ++end;
        }
        words.push_back({{i, end - i}, MemoryText::comparable(text.sliced(i, end - i))});
        i = end;
    }
    return words;
}

// Beyond this many cells the table of common lengths would cost more than
// the marks are worth: the differing middle is then marked whole.
constexpr std::size_t MaxTableCells = std::size_t(1) << 20;

// Which of a[0, n) a longest common subsequence with b[0, m) takes.
std::vector<bool> matchedInMiddle(const Word* a, std::size_t n, const Word* b, std::size_t m)
{
    std::vector<bool> matched(n, false);
    if (n == 0 || m == 0 || (n + 1) * (m + 1) > MaxTableCells)
        return matched;
    // common[i][j]: the length of a longest common subsequence of a[i..] and b[j..].
    const std::size_t width = m + 1;
    std::vector<std::uint32_t> common((n + 1) * width, 0);
    for (std::size_t i = n; i-- > 0;) {
        for (std::size_t j = m; j-- > 0;) {
            common[i * width + j] = a[i].key == b[j].key ? common[(i + 1) * width + j + 1] + 1
                                                         : std::max(common[(i + 1) * width + j],
                                                                    common[i * width + j + 1]);
        }
    }
    for (std::size_t i = 0, j = 0; i < n && j < m;) {
        if (a[i].key == b[j].key) {
            matched[i] = true;
            ++i;
            ++j;
        } else if (common[(i + 1) * width + j] >= common[i * width + j + 1]) {
            ++i;
        } else {
            ++j;
        }
    }
    return matched;
}

} // namespace

std::vector<MemoryText::Span> unmatchedWords(QStringView a, QStringView b)
{
    const std::vector<Word> wordsA = wordsOf(a);
    const std::vector<Word> wordsB = wordsOf(b);
    const auto sameKey = [](const Word& x, const Word& y) { return x.key == y.key; };
    // What both begin and end with is matched without the table.
    const auto prefix =
        std::mismatch(wordsA.begin(), wordsA.end(), wordsB.begin(), wordsB.end(), sameKey).first -
        wordsA.begin();
    const auto suffix = std::mismatch(wordsA.rbegin(), wordsA.rend() - prefix, wordsB.rbegin(),
                                      wordsB.rend() - prefix, sameKey)
                            .first -
                        wordsA.rbegin();
    const auto middleA = std::size_t(std::ssize(wordsA) - prefix - suffix);
    const auto middleB = std::size_t(std::ssize(wordsB) - prefix - suffix);
    const std::vector<bool> matched =
        matchedInMiddle(wordsA.data() + prefix, middleA, wordsB.data() + prefix, middleB);

    std::vector<MemoryText::Span> ranges;
    for (std::size_t i = 0; i < middleA; ++i) {
        if (matched[i])
            continue;
        const MemoryText::Span word = wordsA[prefix + i].range;
        // A word right after an unmatched one joins its range.
        if (i > 0 && !matched[i - 1])
            ranges.back().length = word.start + word.length - ranges.back().start;
        else
            ranges.push_back(word);
    }
    return ranges;
}

} // namespace WordDiff
