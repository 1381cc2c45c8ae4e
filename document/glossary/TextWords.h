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
    // Written and folded words are as long: simple case folding keeps a
    // character in its plane.
    QStringView word(qsizetype index, bool caseSensitive) const
    {
        const Word& w = m_words[static_cast<std::size_t>(index)];
        return QStringView(caseSensitive ? m_plain : m_folded).mid(w.start, w.length);
    }

private:
    struct Word
    {
        qsizetype start;
        qsizetype length;
    };

    QString m_plain;
    QString m_folded;
    std::vector<Word> m_words;
};
