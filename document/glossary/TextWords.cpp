#include "TextWords.h"

namespace {

bool isWordCharacter(char32_t c)
{
    return QChar::isLetterOrNumber(c) || QChar::isMark(c);
}

} // namespace

void TextWords::endWord(qsizetype plainStart, qsizetype foldedStart)
{
    if (m_plain.size() > plainStart)
        m_words.push_back(
            {plainStart, m_plain.size() - plainStart, foldedStart, m_folded.size() - foldedStart});
}

void TextWords::read(QStringView text)
{
    m_plain.clear();
    m_folded.clear();
    m_words.clear();
    qsizetype plainStart = 0;
    qsizetype foldedStart = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t c = text[i].unicode();
        if (c == u'&' && i + 1 < text.size() && text[i + 1] != u'&')
            continue; // an access key's marker, inside a word or before one
        if (c == u'&')
            ++i; // "&&", a plain "&": between words
        const bool pair =
            QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate();
        if (pair)
            c = QChar::surrogateToUcs4(text[i].unicode(), text[i + 1].unicode());
        if (!isWordCharacter(c)) {
            endWord(plainStart, foldedStart);
            plainStart = m_plain.size();
            foldedStart = m_folded.size();
            continue;
        }
        const char32_t folded = QChar::toCaseFolded(c);
        if (pair) {
            m_plain.append(text[i]).append(text[i + 1]);
            ++i;
        } else {
            m_plain.append(QChar(c));
        }
        if (QChar::requiresSurrogates(folded))
            m_folded.append(QChar(QChar::highSurrogate(folded)))
                .append(QChar(QChar::lowSurrogate(folded)));
        else
            m_folded.append(QChar(folded));
    }
    endWord(plainStart, foldedStart);
}
