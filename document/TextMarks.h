// The marks in a user-interface text that a translation has to keep: access
// keys, format placeholders, spaces at the ends and the final punctuation.
// Texts are decoded, so double-byte code pages need no special care.
#pragma once

#include <QString>
#include <QStringList>

namespace TextMarks {

struct AccessKeys
{
    int count = 0;
    // The character after the first marker, as written; null when none.
    char32_t first = 0;
};
// A marker is a single "&" followed by a character other than "&"; "&&" is
// a literal ampersand.
AccessKeys accessKeys(const QString& text);
// The key as compared between items: case folded.
char32_t foldedKey(char32_t key);

// The format placeholders in order of appearance, each as written but with
// its type letter in lower case; "%%" is a literal percent.
QStringList placeholders(const QString& text);

int leadingSpaces(const QString& text);
int trailingSpaces(const QString& text);

// The mark a text ends in, trailing spaces aside, with fullwidth and
// ideographic forms folded to their ASCII ones: ".", ":", "!", "?", "..." or
// "…"; empty when it ends in none of them.
QString finalMark(const QString& text);

} // namespace TextMarks
