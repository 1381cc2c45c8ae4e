// The words of a text as the glossary compares them: runs of letters, digits
// and marks, with the "&" of an access key dropped ("&Open" is "Open", "&&"
// a plain "&" between words). Each word is at hand as written and case
// folded, and with the hash of its folded form. Buffers are reused from text
// to text.
#pragma once

#include <QStringView>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

class TextWords
{
public:
    TextWords() = default;
    explicit TextWords(QStringView text) { read(text); }

    void read(QStringView text);

    // The characters of a single-byte code page as read() takes them, so
    // that a cell's bytes are read without decoding them first.
    class ByteCharacters
    {
    public:
        // `characters` holds the code page's 256 characters, byte by byte.
        explicit ByteCharacters(QStringView characters);

    private:
        friend class TextWords;
        std::array<char16_t, 256> m_written{};
        std::array<char16_t, 256> m_folded{}; // 0: no word character
    };
    // The same words as read() of the bytes decoded.
    void read(std::string_view bytes, const ByteCharacters& characters);

    qsizetype count() const { return m_count; }
    // Written and folded words are as long: simple case folding keeps a
    // character in its plane.
    QStringView word(qsizetype index, bool caseSensitive) const
    {
        const Word& w = m_words[static_cast<std::size_t>(index)];
        return QStringView((caseSensitive ? m_plain : m_folded).data() + w.start, w.length);
    }
    // hashOf(word(index, false)), taken while the text was read.
    std::size_t foldedHash(qsizetype index) const
    {
        return m_words[static_cast<std::size_t>(index)].foldedHash;
    }

    // A hash of a word's UTF-16 units, for looking words up.
    static std::size_t hashOf(QStringView word);

private:
    void reserve(std::size_t units);
    void addWord(qsizetype start, qsizetype end, std::uint64_t hash);

    struct Word
    {
        qsizetype start;
        qsizetype length;
        std::size_t foldedHash;
    };

    // As long as the longest text read: a word ends where its length says,
    // and the words are the first m_count.
    std::vector<char16_t> m_plain;
    std::vector<char16_t> m_folded;
    std::vector<Word> m_words;
    qsizetype m_count = 0;
};
