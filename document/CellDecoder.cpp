#include "CellDecoder.h"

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
        char16_t* out = reinterpret_cast<char16_t*>(text.data());
        for (const char byte : bytes)
            *out++ = m_byteTable[static_cast<unsigned char>(byte)];
        return;
    }
    const QByteArrayView view(bytes.data(), qsizetype(bytes.size()));
    text.resize(m_decoder.requiredSpace(view.size()));
    m_decoder.resetState();
    const QChar* end = m_decoder.appendToBuffer(text.data(), view);
    text.truncate(end - text.constData());
}
