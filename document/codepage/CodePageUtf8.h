// Converts cell bytes in a code page to UTF-8 and back, for files that are
// exchanged in UTF-8. Texts of ASCII alone, the common case, skip Qt's
// converters when the code page keeps ASCII as it is.
#pragma once

#include "CodePage.h"

#include <QStringEncoder>
#include <optional>
#include <string>
#include <string_view>

class CodePageUtf8
{
public:
    explicit CodePageUtf8(const CodePage& codePage);
    CodePageUtf8(const CodePageUtf8&) = delete;
    CodePageUtf8& operator=(const CodePageUtf8&) = delete;

    const CodePage& codePage() const { return m_codePage; }

    void appendUtf8(std::string& out, std::string_view bytes) const;
    std::string utf8(std::string_view bytes) const;
    // nullopt when the text holds a character the code page cannot hold, or
    // is not valid UTF-8.
    std::optional<std::string> bytes(std::string_view utf8);

private:
    bool isPlainAscii(std::string_view text) const;
    void renewEncoder();

    const CodePage& m_codePage;
    bool m_keepsAscii;
    // Reused while it reports no error: a converter cannot clear its error
    // flag, so a failed one is replaced, made anew in place: a converter that
    // was moved no longer reports errors and writes substitutes instead.
    std::optional<QStringEncoder> m_encoder;
};
