// The words of a text as the glossary compares them: runs of letters, digits
// and marks, with the "&" of an access key dropped ("&Open" is "Open", "&&"
// a plain "&" between words). Each word is at hand as written and case
// folded. Buffers are reused from text to text.
#pragma once

#include <QString>
#include <QStringView>
#include <vector>

class TextWords
{
public:
    TextWords() = default;
    explicit TextWords(QStringView text) { read(text); }

    void read(QStringView text);

    qsizetype count() const { return static_cast<qsizetype>(m_words.size()); }
    QStringView word(qsizetype index, bool caseSensitive) const
    {
        const Word& w = m_words[static_cast<std::size_t>(index)];
        return caseSensitive ? QStringView(m_plain).mid(w.plainStart, w.plainLength)
                             : QStringView(m_folded).mid(w.foldedStart, w.foldedLength);
    }

private:
    struct Word
    {
        qsizetype plainStart;
        qsizetype plainLength;
        qsizetype foldedStart;
        qsizetype foldedLength;
    };
    void endWord(qsizetype plainStart, qsizetype foldedStart);

    QString m_plain;
    QString m_folded;
    std::vector<Word> m_words;
};
