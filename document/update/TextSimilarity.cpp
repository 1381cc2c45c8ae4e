/*
 * Brings texts into a comparable form and measures how close two of them are. normalise()
 * lower-cases pure ASCII directly and sends other bytes through the code page's decoder and Qt's
 * case folding; both ways end in CopyUnmarked. similarity() takes texts as they are, so callers
 * normalise both first, and fills two rows of an edit distance table in turn.
 */
#include "TextSimilarity.h"

#include "CodePage.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

bool IsAscii(std::string_view bytes)
{
    // The high bit survives the OR if one byte has it; empty input counts as ASCII.
    unsigned char any = 0;
    for (const char byte : bytes)
        any |= static_cast<unsigned char>(byte);
    return any < 0x80;
}

// Writes `text` to `out` without its key markers, each character through
// `fold`.
template <typename Text, typename Fold>
void CopyUnmarked(const Text& text, std::size_t size, Fold fold, std::u16string& out)
{
    // Dropping markers can only shorten the text, so `size` is enough room.
    out.resize(size);
    std::size_t length = 0;
    for (std::size_t i = 0; i < size; ++i) {
        const char16_t c = static_cast<char16_t>(text[i]);
        if (c == u'&') {
            // A lone "&" at the end is dropped too.
            if (i + 1 == size)
                break;
            if (static_cast<char16_t>(text[i + 1]) != u'&')
                continue;
            ++i; // "&&" is one plain "&"
        }
        out[length++] = fold(c);
    }
    out.resize(length);
}

} // namespace

TextSimilarity::TextSimilarity(const CodePage& codePage) : m_codePage(codePage) {}

void TextSimilarity::normalise(std::string_view bytes, std::u16string& out) const
{
    // Every known code page reads the bytes below 0x80 as ASCII, and most
    // texts are ASCII only: they need no decoder.
    if (IsAscii(bytes)) {
        CopyUnmarked(
            bytes, bytes.size(),
            [](char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c - u'A' + u'a') : c; }, out);
        return;
    }
    const QString folded = m_codePage.decode(bytes).toCaseFolded();
    CopyUnmarked(
        folded.utf16(), static_cast<std::size_t>(folded.size()), [](char16_t c) { return c; }, out);
}

std::optional<double> TextSimilarity::similarity(std::u16string_view a, std::u16string_view b,
                                                 double minimum)
{
    const std::size_t longer = std::max(a.size(), b.size());
    if (longer == 0)
        return 1.0;
    // The most edits that still reach `minimum`; the table below is computed
    // only within that distance of its diagonal.
    const auto limit =
        static_cast<std::size_t>(std::floor((1.0 - minimum) * static_cast<double>(longer) + 1e-9));
    // The 1e-9 absorbs rounding: for 0.8 and length 10 the product is just under 2, and would
    // floor to 1.
    const std::size_t n = a.size();
    const std::size_t m = b.size();
    // Each surplus character costs at least one edit.
    if ((n > m ? n - m : m - n) > limit)
        return std::nullopt;
    const std::size_t beyond = limit + 1;
    std::vector<std::size_t> previous(m + 1, beyond);
    std::vector<std::size_t> current(m + 1, beyond);
    for (std::size_t j = 0; j <= std::min(m, limit); ++j)
        previous[j] = j;
    for (std::size_t i = 1; i <= n; ++i) {
        const std::size_t first = i > limit ? i - limit : 1;
        const std::size_t last = std::min(m, i + limit);
        // Column 0 costs i deletions; left of the band, or past the limit, the cell counts as out
        // of reach.
        current[first - 1] = first == 1 && i <= limit ? i : beyond;
        std::size_t rowBest = current[first - 1];
        for (std::size_t j = first; j <= last; ++j) {
            const std::size_t substitute = previous[j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1);
            const std::size_t edit = std::min({substitute, previous[j] + 1, current[j - 1] + 1});
            current[j] = std::min(edit, beyond);
            rowBest = std::min(rowBest, current[j]);
        }
        // The next row reads this cell as its upper neighbour.
        if (last < m)
            current[last + 1] = beyond;
        // Row minima never fall from one row to the next, so no later row can recover.
        if (rowBest > limit)
            return std::nullopt;
        std::swap(previous, current);
    }
    if (previous[m] > limit)
        return std::nullopt;
    return 1.0 - static_cast<double>(previous[m]) / static_cast<double>(longer);
}
