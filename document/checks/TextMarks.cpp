#include "TextMarks.h"

#include <QString>
#include <algorithm>
#include <bit>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace TextMarks {

namespace {

// The character at `at`, or a null one past either end.
QChar charAt(QStringView text, qsizetype at)
{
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

// Where the next "&" or "%" from `at` on lies, or the text's size. Most
// characters of a text are neither, and every text of a table is scanned,
// so eight characters are compared at a time where the processor can.
qsizetype nextMarkCharacter(QStringView text, qsizetype at)
{
    const char16_t* characters = text.utf16();
#ifdef __SSE2__
    const __m128i ampersands = _mm_set1_epi16('&');
    const __m128i percents = _mm_set1_epi16('%');
    for (; at + 8 <= text.size(); at += 8) {
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(characters + at));
        const __m128i found =
            _mm_or_si128(_mm_cmpeq_epi16(chunk, ampersands), _mm_cmpeq_epi16(chunk, percents));
        if (const int mask = _mm_movemask_epi8(found))
            return at + std::countr_zero(unsigned(mask)) / 2;
    }
#endif
    while (at < text.size() && characters[at] != u'&' && characters[at] != u'%')
        ++at;
    return at;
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

char32_t foldedKey(char32_t key)
{
    return key < 0x80 ? asciiLower(QChar(char16_t(key))) : QChar::toCaseFolded(key);
}

KeysAndPlaceholders keysAndPlaceholders(QStringView text)
{
    KeysAndPlaceholders found;
    // Both marks take the character after them, so a final one is plain text.
    for (qsizetype i = nextMarkCharacter(text, 0); i + 1 < text.size();
         i = nextMarkCharacter(text, i + 1)) {
        const QChar next = text[i + 1];
        if (text[i] == u'&') {
            if (next == u'&')
                ++i; // a literal "&"
            else if (found.accessKeys.count++ == 0)
                found.accessKeys.first = codePointAt(text, i + 1);
        } else { // a "%"
            if (next == u'%') {
                ++i; // a literal "%"
            } else if (const qsizetype end = placeholderEnd(text, i + 1); end > 0) {
                found.placeholders.append(text.sliced(i, end - i));
                i = end - 1;
            }
        }
    }
    return found;
}

bool placeholderLess(QStringView a, QStringView b)
{
    const int order = a.chopped(1).compare(b.chopped(1));
    if (order != 0)
        return order < 0;
    return asciiLower(a.back()) < asciiLower(b.back());
}

bool samePlaceholder(QStringView a, QStringView b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end() - 1, b.begin()) &&
           asciiLower(a.back()) == asciiLower(b.back());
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

FinalMark finalMark(QStringView text)
{
    const qsizetype end = text.size() - trailingSpaces(text);
    switch (foldedMark(charAt(text, end - 1)).unicode()) {
    case u'.':
        if (foldedMark(charAt(text, end - 2)) == u'.' && foldedMark(charAt(text, end - 3)) == u'.')
            return FinalMark::Dots;
        return FinalMark::FullStop;
    case u':':
        return FinalMark::Colon;
    case u'!':
        return FinalMark::ExclamationMark;
    case u'?':
        return FinalMark::QuestionMark;
    case u'…':
        return FinalMark::Ellipsis;
    default:
        return FinalMark::None;
    }
}

QStringView markText(FinalMark mark)
{
    static constexpr QStringView Texts[FinalMarkCount] = {u"",  u".",   u":", u"!",
                                                          u"?", u"...", u"…"};
    return Texts[static_cast<int>(mark)];
}

} // namespace TextMarks
