#include "CellDecoder.h"

#ifdef __SSE2__
#include <emmintrin.h>
#endif

CellDecoder::CellDecoder(const CodePage& codePage)
    : m_decoder(codePage.name().constData(), QStringConverter::Flag::Stateless)
{
    m_singleByte = fillByteTable(codePage);
}

// A code page is single-byte when every byte is one character of its own,
// whatever byte follows it. Every high byte is tried before every byte that
// can follow a lead byte of a double-byte or UTF-8 sequence.
bool CellDecoder::fillByteTable(const CodePage& codePage)
{
    std::string allBytes(256, '\0');
    for (int byte = 0; byte < 256; ++byte)
        allBytes[std::size_t(byte)] = char(byte);
    const QString characters = codePage.decode(allBytes);
    if (characters.size() != 256)
        return false;
    for (int byte = 0; byte < 256; ++byte)
        m_byteTable[std::size_t(byte)] = characters[byte].unicode();

    m_asciiCompatible = true;
    for (int byte = 0; byte < 0x80; ++byte)
        m_asciiCompatible = m_asciiCompatible && m_byteTable[std::size_t(byte)] == byte;

    std::string pairs;
    QString expected;
    for (int lead = 0x80; lead < 0x100; ++lead) {
        for (int trail = 0x40; trail < 0x100; ++trail) {
            pairs += char(lead);
            pairs += char(trail);
            expected += QChar(m_byteTable[std::size_t(lead)]);
            expected += QChar(m_byteTable[std::size_t(trail)]);
        }
    }
    return codePage.decode(pairs) == expected;
}

void CellDecoder::decode(std::string_view bytes, QString& text) const
{
    if (m_singleByte) {
        text.resize(qsizetype(bytes.size()));
        decodeSingleBytes(bytes, reinterpret_cast<char16_t*>(text.data()));
        return;
    }
    const QByteArrayView view(bytes.data(), qsizetype(bytes.size()));
    text.resize(m_decoder.requiredSpace(view.size()));
    m_decoder.resetState();
    const QChar* end = m_decoder.appendToBuffer(text.data(), view);
    text.truncate(end - text.constData());
}

// Through the table, except that runs of sixteen ASCII bytes are widened at
// once where the processor can: most texts are mostly ASCII.
void CellDecoder::decodeSingleBytes(std::string_view bytes, char16_t* out) const
{
    std::size_t at = 0;
#ifdef __SSE2__
    if (m_asciiCompatible) {
        const __m128i zero = _mm_setzero_si128();
        for (; at + 16 <= bytes.size(); at += 16) {
            const __m128i chunk =
                _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes.data() + at));
            if (_mm_movemask_epi8(chunk) != 0) {
                for (std::size_t i = at; i < at + 16; ++i)
                    out[i] = m_byteTable[static_cast<unsigned char>(bytes[i])];
                continue;
            }
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + at), _mm_unpacklo_epi8(chunk, zero));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + at + 8),
                             _mm_unpackhi_epi8(chunk, zero));
        }
    }
#endif
    for (; at < bytes.size(); ++at)
        out[at] = m_byteTable[static_cast<unsigned char>(bytes[at])];
}
