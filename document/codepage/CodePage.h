// The Windows ANSI code page that the cell bytes are written in. Bytes are
// decoded only to be shown and typed text is encoded only to be stored.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringDecoder>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class QLocale;

class CodePage
{
public:
    // `name` is a code page name that Qt's converters know, e.g. "windows-1252".
    explicit CodePage(const QByteArray& name);

    // A Windows code page that the window and the tools offer by number.
    struct Known
    {
        int number;         // 1252
        const char* name;   // "windows-1252", as Qt's converters know it
        const char* script; // "Western European"
    };
    static const std::vector<Known>& knownCodePages();
    // The converter name of a known code page number, or nullopt.
    static std::optional<QByteArray> nameForNumber(int number);
    // The known code page of a converter name, or nullptr.
    static const Known* knownNamed(const QByteArray& name);

    // The code page Windows would pick for the locale's language and script.
    static QByteArray nameForLocale(const QLocale& locale);

    QByteArray name() const { return m_name; }

    QString decode(std::string_view bytes) const;
    // nullopt when the text holds a character the code page cannot hold.
    std::optional<std::string> encode(const QString& text) const;
    // The first character of `text` that the code page cannot hold, or an
    // empty string when it can hold them all.
    QString firstUnencodable(const QString& text) const;
    // The longest run of whole characters from the start of `text` that
    // fits into `maxBytes`; characters that cannot be held are skipped.
    std::string encodePrefix(const QString& text, std::size_t maxBytes) const;

private:
    QByteArray m_name;
    // Reused for speed when painting; every call starts from a cleared state.
    mutable QStringDecoder m_decoder;
};
