// Byte-level builders for language file fixtures. The markers are spelled out
// here rather than taken from the library, so a fault in the library's own
// marker builders cannot hide a fault in the reader.
#pragma once

#include "Lang.h"

#include <string>
#include <string_view>

namespace LangTest {

// A 188-byte header: the magic, Language "English" and a recognisable filler
// in the bytes nobody interprets.
inline std::string FileHeader()
{
    std::string header(Lang::LangFileHeaderSize, '\0');
    header.replace(0, 4, "\x3D\x25\x0B\x00", 4);
    header.replace(4, 7, "English");
    for (std::size_t i = 20; i < 44; ++i)
        header[i] = static_cast<char>(0xA0 + i);
    return header;
}

inline std::string Section(std::string_view name, std::string_view content)
{
    const char length = static_cast<char>(name.size());
    std::string bytes("\xFF\xFE\xFD");
    bytes += length;
    bytes.append(name).append(content);
    bytes += length;
    bytes.append(name).append("\xFD\xFE\xFF");
    return bytes;
}

// A 277-byte file of a form section FMain (a dot line and a compact line)
// and a .ResStrings section of one pair line.
inline std::string FormAndResourceStrings()
{
    using namespace std::string_view_literals;
    constexpr std::string_view body = "\xFF\xFE\xFD\x05"
                                      "FMain"
                                      ".Caption=Mail\r\n"
                                      "BtnOK.\x01=OK\r\n"
                                      "\x05"
                                      "FMain\xFD\xFE\xFF"
                                      "\xFF\xFE\xFD\x0B"
                                      ".ResStrings"
                                      "SHello=Hello\r\n"
                                      "\x0B"
                                      ".ResStrings\xFD\xFE\xFF"sv;
    return FileHeader() + std::string(body);
}

// A body buffer as LoadLangFile hands it out: the bytes and one NUL.
inline Lang::LangBody BodyOf(std::string_view bytes)
{
    Lang::LangBody body(bytes.begin(), bytes.end());
    body.push_back('\0');
    return body;
}

} // namespace LangTest
