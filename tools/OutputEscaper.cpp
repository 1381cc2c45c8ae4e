/*
 * Goes over the input byte by byte and replaces only what would break a line or a TAB-separated
 * row; bytes from 0x80 up pass through, so UTF-8 and code page text stay readable.
 */
#include "OutputEscaper.h"

namespace OutputEscaper {

void AppendEscaped(std::string& out, std::string_view bytes)
{
    static constexpr char HexDigits[] = "0123456789abcdef";
    for (const char byte : bytes) {
        // Unsigned, because a plain char from 0x80 up may be negative, would then count as below
        // 0x20 and would index HexDigits out of range.
        const auto code = static_cast<unsigned char>(byte);
        switch (byte) {
        case '\\':
            out += "\\\\";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\n':
            out += "\\n";
            break;
        default:
            if (code < 0x20 || code == 0x7F) {
                out += "\\x";
                // High half first, two digits each time: byte 0x1B becomes \x1b.
                out += HexDigits[code >> 4];
                out += HexDigits[code & 0xF];
            } else {
                out += byte;
            }
        }
    }
}

std::string Escaped(std::string_view bytes)
{
    std::string out;
    AppendEscaped(out, bytes);
    return out;
}

} // namespace OutputEscaper
