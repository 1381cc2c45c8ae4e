#include "TextMarks.h"

#include <QStringView>

namespace TextMarks {

namespace {

// The character at `at`, or a null one past either end.
QChar charAt(const QString& text, qsizetype at)
{
    return at >= 0 && at < text.size() ? text[at] : QChar();
}

char32_t codePointAt(const QString& text, qsizetype at)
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

qsizetype skipDigits(const QString& text, qsizetype at)
{
    while (isAsciiDigit(charAt(text, at)))
        ++at;
    return at;
}

// A width or precision: digits or "*".
qsizetype skipCount(const QString& text, qsizetype at)
{
    return charAt(text, at) == u'*' ? at + 1 : skipDigits(text, at);
}

bool isTypeLetter(QChar c)
{
    return c.unicode() < 0x80 && QStringView(u"dupefgnmsx").contains(c.toLower());
}

// Where the placeholder whose "%" lies before `at` ends, or -1 when the
// characters there do not form one: [index ":"] ["-"] [width] ["." precision]
// type.
qsizetype placeholderEnd(const QString& text, qsizetype at)
{
    const qsizetype afterIndex = skipDigits(text, at);
    if (afterIndex > at && charAt(text, afterIndex) == u':')
        at = afterIndex + 1;
    if (charAt(text, at) == u'-')
        ++at;
    at = skipCount(text, at);
    if (charAt(text, at) == u'.') {
        const qsizetype afterPrecision = skipCount(text, at + 1);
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

AccessKeys accessKeys(const QString& text)
{
    AccessKeys keys;
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != u'&')
            continue;
        if (text[i + 1] != u'&' && keys.count++ == 0)
            keys.first = codePointAt(text, i + 1);
        ++i; // past the key, or past the second "&" of a literal one
    }
    return keys;
}

char32_t foldedKey(char32_t key)
{
    return QChar::toCaseFolded(key);
}

QStringList placeholders(const QString& text)
{
    QStringList found;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != u'%')
            continue;
        if (charAt(text, i + 1) == u'%') {
            ++i;
            continue;
        }
        const qsizetype end = placeholderEnd(text, i + 1);
        if (end < 0)
            continue;
        QString placeholder = text.mid(i, end - i);
        placeholder.back() = placeholder.back().toLower();
        found.append(placeholder);
        i = end - 1;
    }
    return found;
}

int leadingSpaces(const QString& text)
{
    qsizetype count = 0;
    while (count < text.size() && text[count] == u' ')
        ++count;
    return int(count);
}

int trailingSpaces(const QString& text)
{
    qsizetype count = 0;
    while (count < text.size() && text[text.size() - 1 - count] == u' ')
        ++count;
    return int(count);
}

QString finalMark(const QString& text)
{
    const qsizetype end = text.size() - trailingSpaces(text);
    const QChar last = foldedMark(charAt(text, end - 1));
    if (last == u'…')
        return last;
    if (!QStringView(u".:!?").contains(last))
        return {};
    if (last == u'.' && foldedMark(charAt(text, end - 2)) == u'.' &&
        foldedMark(charAt(text, end - 3)) == u'.')
        return QStringLiteral("...");
    return last;
}

} // namespace TextMarks
