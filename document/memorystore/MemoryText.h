// How the memory compares texts: decoded, without the "&" that marks an
// access key, and case folded. The similarity is a whole percentage so that
// the window, lgbtool and a script agree on what "92%" means.
#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>
#include <cstdint>
#include <optional>
#include <vector>

namespace MemoryText {

// The text as it is compared: key markers removed ("&&" is a plain "&"),
// case folded.
QString comparable(QStringView text);

// 0 to 100 from the edit distance over the longer comparable text, rounded
// down, so that 100 is left for texts whose comparable forms are identical.
// nullopt when below `minimum`; a high minimum keeps the comparison short.
std::optional<int> similarity(QStringView comparableA, QStringView comparableB, int minimum);

// Whether two texts differ at most in their access keys, case, trailing
// punctuation and spaces, and format placeholders: such a match ranks above
// others of the same similarity.
bool differOnlyInMarks(QStringView a, QStringView b);

// The distinct runs of three characters of a comparable text, as SQLite's
// trigram tokenizer cuts it (by code point), in UTF-8.
std::vector<QByteArray> trigrams(QStringView comparableText);

// The terms of a concordance query as they are compared: its words, or the
// one phrase when the query is in quotes ("save as").
QStringList searchTerms(QStringView words);

// A run of characters in a text.
// A run of characters in a text.
struct Span
{
    qsizetype start = 0;
    qsizetype length = 0;
    bool operator==(const Span&) const = default;
};

// Where `terms` (as searchTerms() gives them) occur in `text`, compared as
// the memory compares; in order, overlapping or adjacent runs joined. A run
// takes in the "&" marks inside it.
std::vector<Span> occurrences(QStringView text, const QStringList& terms);

// A hash of the language pair and the comparable source, stable across runs
// and versions, for finding identical sources without the trigram index.
std::int64_t sourceKey(QStringView sourceLanguage, QStringView targetLanguage,
                       QStringView comparableSource);

} // namespace MemoryText
