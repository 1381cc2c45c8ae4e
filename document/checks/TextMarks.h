// The marks in a user-interface text that a translation has to keep: access
// keys, format placeholders, spaces at the ends and the final punctuation.
// Texts are decoded, so double-byte code pages need no special care.
#pragma once

#include <QStringView>
#include <QVarLengthArray>

namespace TextMarks {

// A marker is a single "&" followed by a character other than "&"; "&&" is
// a literal ampersand.
struct AccessKeys
{
    int count = 0;
    // The character after the first marker, as written; null when none.
    char32_t first = 0;
};
// The key as compared between items: case folded.
char32_t foldedKey(char32_t key);

// Format placeholders, as written; "%%" is a literal percent.
using Placeholders = QVarLengthArray<QStringView, 8>;

// The access keys and placeholders of a text, found in one pass since the
// checks look for both in every text. The placeholders point into the text,
// in order of appearance.
struct KeysAndPlaceholders
{
    AccessKeys accessKeys;
    Placeholders placeholders;
};
KeysAndPlaceholders keysAndPlaceholders(QStringView text);
// Placeholders are the same when they differ at most in the case of their
// type letter; placeholderLess orders them so that the same ones sort
// together.
bool samePlaceholder(QStringView a, QStringView b);
bool placeholderLess(QStringView a, QStringView b);
// As placeholderLess compares it: the type letter in lower case.
QString normalizedPlaceholder(QStringView placeholder);

int leadingSpaces(QStringView text);
int trailingSpaces(QStringView text);

enum class FinalMark
{
    None,
    FullStop,
    Colon,
    ExclamationMark,
    QuestionMark,
    Dots,    // "..."
    Ellipsis // "…"
};
inline constexpr int FinalMarkCount = 7;
// The mark a text ends in, trailing spaces aside, with fullwidth and
// ideographic forms folded to their ASCII ones.
FinalMark finalMark(QStringView text);
// The mark as written in ASCII, or "…"; empty for None.
QStringView markText(FinalMark mark);

} // namespace TextMarks
