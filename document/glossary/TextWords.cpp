#include "TextWords.h"

#include <array>
#include <cstdint>

namespace {

// FNV-1a over the UTF-16 units, then mixed so that the low bits, which pick
// a slot of the term index, depend on every unit: words are short.
constexpr std::uint64_t HashStart = 0xcbf29ce484222325ULL;

std::uint64_t hashed(std::uint64_t hash, char16_t unit)
{
    return (hash ^ unit) * 0x100000001b3ULL;
}

std::size_t finished(std::uint64_t hash)
{
    hash ^= hash >> 33;
    hash *= 0xff51afd7ed558ccdULL;
    hash ^= hash >> 33;
    return hash;
}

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

std::size_t TextWords::hashOf(QStringView word)
{
    std::uint64_t hash = HashStart;
    for (qsizetype i = 0; i < word.size(); ++i)
        hash = hashed(hash, word.utf16()[i]);
    return finished(hash);
}

void TextWords::reserve(std::size_t units)
{
    // Words are written straight into buffers at least as long as the text;
    // they are at least a character apart.
    if (m_plain.size() < units) {
        m_plain.resize(units);
        m_folded.resize(units);
        m_words.resize(units / 2 + 1);
    }
    m_count = 0;
}

inline void TextWords::addWord(qsizetype start, qsizetype end, std::uint64_t hash)
{
    if (end > start)
        m_words[static_cast<std::size_t>(m_count++)] = {start, end - start, finished(hash)};
}

void TextWords::read(QStringView text)
{
    reserve(static_cast<std::size_t>(text.size()));
    char16_t* const plain = m_plain.data();
    char16_t* const fold = m_folded.data();
    const char16_t* const in = text.utf16();
    qsizetype length = 0;
    qsizetype wordStart = 0;
    std::uint64_t hash = HashStart;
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
                    hash = hashed(hashed(hash, fold[length]), fold[length + 1]);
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
            addWord(wordStart, length, hash);
            wordStart = length;
            hash = HashStart;
            continue;
        }
        plain[length] = static_cast<char16_t>(c);
        fold[length] = static_cast<char16_t>(f);
        hash = hashed(hash, static_cast<char16_t>(f));
        ++length;
    }
    addWord(wordStart, length, hash);
}

TextWords::ByteCharacters::ByteCharacters(QStringView characters)
{
    for (std::size_t byte = 0; byte < m_written.size(); ++byte) {
        const char16_t c = characters.utf16()[byte];
        m_written[byte] = c;
        if (c < 0x80)
            m_folded[byte] = AsciiWordCharacters[c];
        else if (!QChar::isSurrogate(c) && isWordCharacter(c))
            m_folded[byte] = static_cast<char16_t>(folded(c));
    }
}

// read() with the decoding and the character classes of one table: a byte
// of a single-byte code page is a character of the Basic Multilingual Plane.
void TextWords::read(std::string_view bytes, const ByteCharacters& characters)
{
    reserve(bytes.size());
    char16_t* const plain = m_plain.data();
    char16_t* const fold = m_folded.data();
    const auto* const in = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto size = static_cast<qsizetype>(bytes.size());
    qsizetype length = 0;
    qsizetype wordStart = 0;
    std::uint64_t hash = HashStart;
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t f = characters.m_folded[in[i]];
        if (f == 0) {
            if (characters.m_written[in[i]] == u'&') {
                if (i + 1 < size && characters.m_written[in[i + 1]] != u'&')
                    continue; // an access key's marker
                ++i;          // "&&"
            }
            addWord(wordStart, length, hash);
            wordStart = length;
            hash = HashStart;
            continue;
        }
        plain[length] = characters.m_written[in[i]];
        fold[length] = f;
        hash = hashed(hash, f);
        ++length;
    }
    addWord(wordStart, length, hash);
}
