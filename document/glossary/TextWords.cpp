#include "TextWords.h"

#include <array>

namespace {

// ASCII, the most of most texts, by table: its letters folded, its digits,
// and 0 for what is no word character.
constexpr std::array<char16_t, 128> AsciiWordCharacters = [] {
    std::array<char16_t, 128> table{};
    for (char16_t c = u'0'; c <= u'9'; ++c)
        table[c] = c;
    for (char16_t c = u'a'; c <= u'z'; ++c) {
        table[c] = c;
        table[c - u'a' + u'A'] = c;
    }
    return table;
}();

bool isWordCharacter(char32_t c)
{
    return QChar::isLetterOrNumber(c) || QChar::isMark(c);
}

// Simple case folding keeps a character in its plane; should it not, the
// character stays as it is, so that written and folded words are as long.
char32_t folded(char32_t c)
{
    const char32_t fold = QChar::toCaseFolded(c);
    return QChar::requiresSurrogates(fold) == QChar::requiresSurrogates(c) ? fold : c;
}

} // namespace

void TextWords::read(QStringView text)
{
    // Written straight into buffers as long as the text, cut to size after.
    m_plain.resize(text.size());
    m_folded.resize(text.size());
    m_words.clear();
    char16_t* const plain = reinterpret_cast<char16_t*>(m_plain.data());
    char16_t* const fold = reinterpret_cast<char16_t*>(m_folded.data());
    const char16_t* const in = text.utf16();
    qsizetype length = 0;
    qsizetype wordStart = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t c = in[i];
        char32_t f = c < 0x80 ? AsciiWordCharacters[c] : 0;
        if (f == 0 && c >= 0x80) {
            const bool pair = QChar::isHighSurrogate(c) && i + 1 < text.size() &&
                              QChar::isLowSurrogate(in[i + 1]);
            if (pair)
                c = QChar::surrogateToUcs4(in[i], in[i + 1]);
            if (isWordCharacter(c)) {
                f = folded(c);
                if (pair) {
                    plain[length] = in[i];
                    plain[length + 1] = in[++i];
                    fold[length] = QChar::highSurrogate(f);
                    fold[length + 1] = QChar::lowSurrogate(f);
                    length += 2;
                    continue;
                }
            }
        } else if (c == u'&') {
            if (i + 1 < text.size() && in[i + 1] != u'&')
                continue; // an access key's marker, inside a word or before one
            ++i;          // "&&", a plain "&": between words
        }
        if (f == 0) {
            if (length > wordStart)
                m_words.push_back({wordStart, length - wordStart});
            wordStart = length;
            continue;
        }
        plain[length] = static_cast<char16_t>(c);
        fold[length] = static_cast<char16_t>(f);
        ++length;
    }
    if (length > wordStart)
        m_words.push_back({wordStart, length - wordStart});
    m_plain.truncate(length);
    m_folded.truncate(length);
}
