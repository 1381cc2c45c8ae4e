/*
 * Converts row names to and from a form without raw control characters, byte by byte, and tests
 * whether a text needs no such treatment. UTF-8 sequences pass through untouched, since their
 * bytes are all 0x80 or above.
 */
#include "XliffNames.h"

#include <algorithm>

namespace XliffNames {

namespace {

bool IsEscapedControl(char c)
{
    // Without the cast, a signed char would make UTF-8 bytes negative and count them as controls.
    return static_cast<unsigned char>(c) < 0x20 && c != '\t';
}

int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

} // namespace

std::string Escaped(std::string_view name)
{
    static constexpr char Digits[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(name.size());
    for (const char c : name) {
        if (!IsEscapedControl(c)) {
            out += c;
            continue;
        }
        const auto byte = static_cast<unsigned char>(c);
        out += "\\x";
        // High digit first: byte 0x1F gives "1" then "F".
        out += Digits[byte >> 4];
        out += Digits[byte & 15];
    }
    return out;
}

std::string Unescaped(std::string_view name)
{
    std::string out;
    out.reserve(name.size());
    for (std::size_t i = 0; i < name.size(); ++i) {
        if (name[i] != '\\' || i + 1 == name.size()) {
            out += name[i];
            continue;
        }
        // Needs two characters after the "x", so a cut-off "\x1" stays as it is.
        const int high = i + 3 < name.size() && name[i + 1] == 'x' ? HexValue(name[i + 2]) : -1;
        const int low = high >= 0 ? HexValue(name[i + 3]) : -1;
        if (low >= 0) {
            out += char(high * 16 + low);
            i += 3;
        } else {
            // An escaped "\" or "|" of the context: both characters stay.
            out += name[i];
            // Taking both characters keeps the second "\" of a pair from starting an escape:
            // "\\x41" stays unchanged.
            out += name[++i];
        }
    }
    return out;
}

bool XmlCanHold(std::string_view text)
{
    // Line breaks pass here, although Escaped() rewrites them in names.
    return std::none_of(text.begin(), text.end(), [](char c) {
        return static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\n' && c != '\r';
    });
}

} // namespace XliffNames
