// Decodes cells into a reused string, for the checks, which decode every cell
// of a table. Single-byte code pages go through a table of their 256
// characters; the others through Qt's converter. The text is the same as
// CodePage::decode gives.
#pragma once

#include "CodePage.h"

#include <QString>
#include <QStringDecoder>
#include <array>
#include <string_view>

class CellDecoder
{
public:
    explicit CellDecoder(const CodePage& codePage);

    // Replaces `text` with the decoded `bytes`, reusing its memory.
    void decode(std::string_view bytes, QString& text) const;

    bool isSingleByte() const { return m_singleByte; }

private:
    bool fillByteTable(const CodePage& codePage);
    void decodeSingleBytes(std::string_view bytes, char16_t* out) const;

    std::array<char16_t, 256> m_byteTable{};
    bool m_singleByte;
    bool m_asciiCompatible = false; // bytes below 0x80 are the same characters
    mutable QStringDecoder m_decoder;
};
