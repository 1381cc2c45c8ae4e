#include "MemoryText.h"

#include "TextMarks.h"
#include "TextSimilarity.h"

#include <QRegularExpression>
#include <algorithm>
#include <cmath>

namespace MemoryText {

namespace {

QString withoutPlaceholders(QStringView text)
{
    const TextMarks::Placeholders placeholders = TextMarks::keysAndPlaceholders(text).placeholders;
    QString kept;
    kept.reserve(text.size());
    const QChar* from = text.begin();
    for (const QStringView placeholder : placeholders) {
        kept.append(QStringView(from, placeholder.begin()));
        from = placeholder.end();
    }
    kept.append(QStringView(from, text.end()));
    return kept;
}

QStringView withoutTrailingMarks(QStringView text)
{
    while (!text.isEmpty() && (text.back().isPunct() || text.back().isSpace()))
        text.chop(1);
    return text;
}

void appendHashed(std::uint64_t& hash, QStringView text)
{
    for (const char byte : text.toUtf8()) {
        hash ^= static_cast<unsigned char>(byte);
        hash *= 0x100000001b3ULL; // FNV-1a
    }
    hash ^= 0xff; // a byte UTF-8 never holds ends each part
    hash *= 0x100000001b3ULL;
}

// Calls `keep` with the position of each character that the comparable form
// keeps, in order.
template <typename Keep> void forComparableCharacters(QStringView text, Keep keep)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'&') {
            if (i + 1 == text.size())
                break;
            if (text[i + 1] != u'&')
                continue;
            ++i; // "&&" is one plain "&"
        }
        keep(i);
    }
}

} // namespace

QString comparable(QStringView text)
{
    QString out;
    out.reserve(text.size());
    forComparableCharacters(text, [&](qsizetype i) { out.append(text[i]); });
    return out.toCaseFolded();
}

QStringList searchTerms(QStringView words)
{
    const QString trimmed = comparable(words).trimmed();
    if (trimmed.size() > 2 && trimmed.startsWith(u'"') && trimmed.endsWith(u'"'))
        return {trimmed.mid(1, trimmed.size() - 2)};
    return trimmed.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
}

std::vector<Span> occurrences(QStringView text, const QStringList& terms)
{
    QString kept;
    std::vector<qsizetype> positions; // in `text`, of each character of `kept`
    forComparableCharacters(text, [&](qsizetype i) {
        kept.append(text[i]);
        positions.push_back(i);
    });
    // Simple case folding keeps the length: positions stay valid.
    const QString folded = kept.toCaseFolded();
    std::vector<Span> found;
    for (const QString& term : terms) {
        if (term.isEmpty())
            continue;
        for (qsizetype at = folded.indexOf(term); at >= 0; at = folded.indexOf(term, at + 1)) {
            const auto first = positions[static_cast<std::size_t>(at)];
            const auto last = positions[static_cast<std::size_t>(at + term.size() - 1)];
            found.push_back({first, last - first + 1});
        }
    }
    std::sort(found.begin(), found.end(),
              [](const Span& a, const Span& b) { return a.start < b.start; });
    std::vector<Span> joined;
    for (const Span& span : found) {
        if (!joined.empty() && span.start <= joined.back().start + joined.back().length) {
            Span& last = joined.back();
            last.length = std::max(last.length, span.start + span.length - last.start);
        } else {
            joined.push_back(span);
        }
    }
    return joined;
}

std::optional<int> similarity(QStringView comparableA, QStringView comparableB, int minimum)
{
    const std::u16string_view a(comparableA.utf16(), static_cast<std::size_t>(comparableA.size()));
    const std::u16string_view b(comparableB.utf16(), static_cast<std::size_t>(comparableB.size()));
    const std::optional<double> ratio = TextSimilarity::similarity(a, b, minimum / 100.0);
    if (!ratio)
        return std::nullopt;
    const auto longer = static_cast<long long>(std::max(a.size(), b.size()));
    if (longer == 0)
        return 100;
    // Back from the ratio to the distance, exactly, then rounded down.
    const long long distance = std::llround((1.0 - *ratio) * static_cast<double>(longer));
    const int percent = static_cast<int>(100 * (longer - distance) / longer);
    return percent >= minimum ? std::optional(percent) : std::nullopt;
}

bool differOnlyInMarks(QStringView a, QStringView b)
{
    const QString plainA = comparable(withoutPlaceholders(a));
    const QString plainB = comparable(withoutPlaceholders(b));
    return withoutTrailingMarks(plainA) == withoutTrailingMarks(plainB);
}

std::vector<QByteArray> trigrams(QStringView comparableText)
{
    // Cut from the UTF-8 at code point boundaries: one conversion a text.
    const QByteArray utf8 = comparableText.toUtf8();
    std::vector<qsizetype> starts;
    starts.reserve(static_cast<std::size_t>(utf8.size()) + 1);
    for (qsizetype i = 0; i < utf8.size(); ++i) {
        if ((static_cast<unsigned char>(utf8[i]) & 0xc0) != 0x80)
            starts.push_back(i);
    }
    starts.push_back(utf8.size());
    std::vector<QByteArray> grams;
    for (std::size_t i = 0; i + 3 < starts.size(); ++i)
        grams.push_back(utf8.mid(starts[i], starts[i + 3] - starts[i]));
    std::sort(grams.begin(), grams.end());
    grams.erase(std::unique(grams.begin(), grams.end()), grams.end());
    return grams;
}

std::int64_t sourceKey(QStringView sourceLanguage, QStringView targetLanguage,
                       QStringView comparableSource)
{
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    appendHashed(hash, sourceLanguage);
    appendHashed(hash, targetLanguage);
    appendHashed(hash, comparableSource);
    return static_cast<std::int64_t>(hash);
}

} // namespace MemoryText
