#include "TextWords.h"

namespace {

bool isWordCharacter(char32_t c)
{
    if (c < 0x80)
        return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9');
    return QChar::isLetterOrNumber(c) || QChar::isMark(c);
}

char32_t folded(char32_t c)
{
    if (c < 0x80)
        return c >= u'A' && c <= u'Z' ? c + (u'a' - u'A') : c;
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
    const auto endWord = [&] {
        if (length > wordStart)
            m_words.push_back({wordStart, length - wordStart});
        wordStart = length;
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t c = in[i];
        if (c < 0x80 && c != u'&') { // the common case, without a call
            if (!isWordCharacter(c)) {
                endWord();
                continue;
            }
            plain[length] = static_cast<char16_t>(c);
            fold[length++] = static_cast<char16_t>(folded(c));
            continue;
        }
        if (c == u'&' && i + 1 < text.size() && in[i + 1] != u'&')
            continue; // an access key's marker, inside a word or before one
        if (c == u'&')
            ++i; // "&&", a plain "&": between words
        const bool pair =
            QChar::isHighSurrogate(c) && i + 1 < text.size() && QChar::isLowSurrogate(in[i + 1]);
        if (pair)
            c = QChar::surrogateToUcs4(in[i], in[i + 1]);
        if (!isWordCharacter(c)) {
            endWord();
            continue;
        }
        const char32_t f = folded(c);
        if (pair) {
            plain[length] = in[i];
            plain[length + 1] = in[++i];
            fold[length] = QChar::highSurrogate(f);
            fold[length + 1] = QChar::lowSurrogate(f);
            length += 2;
        } else {
            plain[length] = static_cast<char16_t>(c);
            fold[length] = static_cast<char16_t>(f);
            ++length;
        }
    }
    endWord();
    m_plain.truncate(length);
    m_folded.truncate(length);
}
