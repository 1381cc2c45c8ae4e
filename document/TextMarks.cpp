/*
 * Extracts from a user-interface text the marks that its translation is expected to keep.
 * keysAndPlaceholders() collects access keys and placeholders in a single pass, with
 * placeholderEnd() deciding whether a "%" really starts a placeholder. placeholderLess() and
 * normalizedPlaceholder() both ignore the ASCII case of the type letter, and finalMark() looks
 * past trailing spaces before it folds the last characters.
 */
#include "TextMarks.h"

#include <QString>

namespace TextMarks {

namespace {

// The character at `at`, or a null one past either end.
QChar charAt(QStringView text, qsizetype at)
{
    // The null character matches no digit, mark or type letter, so callers can look ahead or
    // behind without checking bounds themselves.
    return at >= 0 && at < text.size() ? text[at] : QChar();
}

char32_t codePointAt(QStringView text, qsizetype at)
{
    const QChar first = text[at];
    const QChar second = charAt(text, at + 1);
    if (first.isHighSurrogate() && second.isLowSurrogate())
        return QChar::surrogateToUcs4(first, second);
    return first.unicode();
}

bool isAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

char16_t asciiLower(QChar c)
{
    return c >= u'A' && c <= u'Z' ? char16_t(c.unicode() + ('a' - 'A')) : c.unicode();
}

qsizetype skipDigits(QStringView text, qsizetype at)
{
    while (isAsciiDigit(charAt(text, at)))
        ++at;
    return at;
}

// A width or precision: digits or "*".
qsizetype skipCount(QStringView text, qsizetype at)
{
    return charAt(text, at) == u'*' ? at + 1 : skipDigits(text, at);
}

bool isTypeLetter(QChar c)
{
    switch (asciiLower(c)) {
    case u'd':
    case u'u':
    case u'e':
    case u'f':
    case u'g':
    case u'n':
    case u'm':
    case u'p':
    case u's':
    case u'x':
        return true;
    default:
        return false;
    }
}

// Where the placeholder whose "%" lies before `at` ends, or -1 when the
// characters there do not form one: [index ":"] ["-"] [width] ["." precision]
// type.
qsizetype placeholderEnd(QStringView text, qsizetype at)
{
    const qsizetype afterIndex = skipDigits(text, at);
    // Digits are an index only when a ":" follows; otherwise `at` stays put and they are read
    // again as the width. "%2:s" has the index 2, "%12d" the width 12.
    if (afterIndex > at && charAt(text, afterIndex) == u':')
        at = afterIndex + 1;
    if (charAt(text, at) == u'-')
        ++at;
    at = skipCount(text, at);
    if (charAt(text, at) == u'.') {
        const qsizetype afterPrecision = skipCount(text, at + 1);
        // A "." needs a count after it, so "%.2f" is a placeholder and "%.f" is not.
        if (afterPrecision == at + 1)
            return -1;
        at = afterPrecision;
    }
    return isTypeLetter(charAt(text, at)) ? at + 1 : -1;
}

// Fullwidth and ideographic punctuation as its ASCII counterpart.
QChar foldedMark(QChar c)
{
    if (c == u'\u3002' || c == u'\uFF61') // ideographic full stops
        return u'.';
    if (c >= u'\uFF01' && c <= u'\uFF5E') // fullwidth forms of ASCII
        return QChar(c.unicode() - 0xFEE0);
    return c;
}

} // namespace

char32_t foldedKey(char32_t key)
{
    return QChar::toCaseFolded(key);
}

KeysAndPlaceholders keysAndPlaceholders(QStringView text)
{
    KeysAndPlaceholders found;
    // Both marks take the character after them, so a final one is plain text.
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        const QChar next = text[i + 1];
        // A single "&" does not skip its key, which is then examined in its own right: "&%s" gives
        // both the key "%" and the placeholder "%s".
        if (text[i] == u'&') {
            if (next == u'&')
                ++i; // a literal "&"
            else if (found.accessKeys.count++ == 0)
                found.accessKeys.first = codePointAt(text, i + 1);
        } else if (text[i] == u'%') {
            if (next == u'%') {
                ++i; // a literal "%"
            } else if (const qsizetype end = placeholderEnd(text, i + 1); end > 0) {
                found.placeholders.append(text.sliced(i, end - i));
                // The loop's own increment then lands on `end`, the first character after the
                // placeholder.
                i = end - 1;
            }
        }
    }
    return found;
}

// Neither placeholder may be empty, as the last character is split off. "%s" and "%S" are
// equivalent here, while "%1:s" comes before "%2:s".
bool placeholderLess(QStringView a, QStringView b)
{
    const int order = a.chopped(1).compare(b.chopped(1));
    if (order != 0)
        return order < 0;
    return asciiLower(a.back()) < asciiLower(b.back());
}

QString normalizedPlaceholder(QStringView placeholder)
{
    QString text = placeholder.toString();
    text.back() = QChar(asciiLower(text.back()));
    return text;
}

int leadingSpaces(QStringView text)
{
    qsizetype count = 0;
    while (count < text.size() && text[count] == u' ')
        ++count;
    return int(count);
}

int trailingSpaces(QStringView text)
{
    qsizetype count = 0;
    while (count < text.size() && text[text.size() - 1 - count] == u' ')
        ++count;
    return int(count);
}

QStringView finalMark(QStringView text)
{
    // For an empty or all-space text `end` is 0 and charAt() gives a null character, so the result
    // is empty.
    const qsizetype end = text.size() - trailingSpaces(text);
    switch (foldedMark(charAt(text, end - 1)).unicode()) {
    case u'.':
        if (foldedMark(charAt(text, end - 2)) == u'.' && foldedMark(charAt(text, end - 3)) == u'.')
            return u"...";
        return u".";
    case u':':
        return u":";
    case u'!':
        return u"!";
    case u'?':
        return u"?";
    case u'…':
        return u"…";
    default:
        return {};
    }
}

} // namespace TextMarks
