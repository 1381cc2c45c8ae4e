/*
 * Converts between code page bytes and UTF-8 by way of QString. The constructor tests once whether
 * the code page maps ASCII to itself, and both directions use that answer to pass pure ASCII
 * through unconverted. The code page is held by reference, so it must outlive this object.
 */
#include "CodePageUtf8.h"

#include <QStringDecoder>
#include <algorithm>

namespace {

bool KeepsAscii(const CodePage& codePage)
{
    std::string ascii;
    for (char byte = 1; byte < 0x7f; ++byte)
        ascii += byte;
    // Added outside the loop: where char is signed, 0x7f is its largest value, and a loop that
    // included it could not end by its condition.
    ascii += '\x7f';
    return codePage.decode(ascii).toStdString() == ascii;
}

} // namespace

CodePageUtf8::CodePageUtf8(const CodePage& codePage)
    : m_codePage(codePage), m_keepsAscii(KeepsAscii(codePage))
{
    renewEncoder();
}

void CodePageUtf8::renewEncoder()
{
    m_encoder.emplace(m_codePage.name().constData(), QStringConverter::Flag::Stateless);
}

bool CodePageUtf8::isPlainAscii(std::string_view text) const
{
    return m_keepsAscii && std::all_of(text.begin(), text.end(), [](char byte) {
               // Where char is signed, bytes from 0x80 up are negative and would pass as ASCII
               // without the cast.
               return static_cast<unsigned char>(byte) < 0x80;
           });
}

void CodePageUtf8::appendUtf8(std::string& out, std::string_view bytes) const
{
    if (isPlainAscii(bytes)) {
        out.append(bytes);
        return;
    }
    const QByteArray utf8 = m_codePage.decode(bytes).toUtf8();
    out.append(utf8.constData(), static_cast<std::size_t>(utf8.size()));
}

std::string CodePageUtf8::utf8(std::string_view bytes) const
{
    std::string out;
    appendUtf8(out, bytes);
    return out;
}

std::optional<std::string> CodePageUtf8::bytes(std::string_view utf8)
{
    if (isPlainAscii(utf8))
        return std::string(utf8);
    QStringDecoder fromUtf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    const QString text = fromUtf8(QByteArrayView(utf8.data(), qsizetype(utf8.size())));
    if (fromUtf8.hasError())
        return std::nullopt;
    const QByteArray encoded = (*m_encoder)(text);
    if (m_encoder->hasError()) {
        renewEncoder();
        return std::nullopt;
    }
    return encoded.toStdString();
}
