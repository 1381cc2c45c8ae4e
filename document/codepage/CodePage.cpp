/*
 * Converts between QString and the bytes of one Windows code page through Qt's converters, and
 * finds a code page by number, name or locale. A single decoder is kept and reset for each decode,
 * while encode builds a new encoder on every call and reports failure instead of returning altered
 * text. firstUnencodable and encodePrefix walk the text by code point through forEachCharacter and
 * hand each character to encode, so they set up one encoder per character visited.
 */
#include "CodePage.h"

#include <QLocale>
#include <QStringEncoder>

namespace {

// Steps through `text` one code point at a time, keeping surrogate pairs whole.
template <typename Visit> void forEachCharacter(const QString& text, Visit visit)
{
    // The visitor returns false to end the walk. A surrogate without its partner is visited alone,
    // with length 1, so the loop still moves on.
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype length =
            text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate() ? 2
                                                                                             : 1;
        if (!visit(text.mid(i, length)))
            return;
        i += length;
    }
}

} // namespace

CodePage::CodePage(const QByteArray& name)
    : m_name(name), m_decoder(name.constData(), QStringConverter::Flag::Stateless)
{
    Q_ASSERT(m_decoder.isValid());
}

const std::vector<CodePage::Known>& CodePage::knownCodePages()
{
    // Built on the first call and kept until the program ends, so the pointers that knownNamed
    // returns into it stay valid.
    static const std::vector<Known> codePages = {
        {874, "windows-874", "Thai"},
        {932, "windows-932", "Japanese"},
        {936, "windows-936", "Chinese Simplified"},
        {949, "windows-949", "Korean"},
        {950, "windows-950", "Chinese Traditional"},
        {1250, "windows-1250", "Central European"},
        {1251, "windows-1251", "Cyrillic"},
        {1252, "windows-1252", "Western European"},
        {1253, "windows-1253", "Greek"},
        {1254, "windows-1254", "Turkish"},
        {1255, "windows-1255", "Hebrew"},
        {1256, "windows-1256", "Arabic"},
        {1257, "windows-1257", "Baltic"},
        {1258, "windows-1258", "Vietnamese"},
    };
    return codePages;
}

std::optional<QByteArray> CodePage::nameForNumber(int number)
{
    for (const Known& codePage : knownCodePages()) {
        if (codePage.number == number)
            return QByteArray(codePage.name);
    }
    return std::nullopt;
}

const CodePage::Known* CodePage::knownNamed(const QByteArray& name)
{
    for (const Known& codePage : knownCodePages()) {
        // The comparison is exact, letter case included: "Windows-1252" finds nothing.
        if (name == codePage.name)
            return &codePage;
    }
    return nullptr;
}

QByteArray CodePage::nameForLocale(const QLocale& locale)
{
    switch (locale.language()) {
    case QLocale::Polish:
    case QLocale::Czech:
    case QLocale::Slovak:
    case QLocale::Hungarian:
    case QLocale::Slovenian:
    case QLocale::Croatian:
    case QLocale::Romanian:
    case QLocale::Albanian:
        return "windows-1250";
    case QLocale::Russian:
    case QLocale::Ukrainian:
    case QLocale::Belarusian:
    case QLocale::Bulgarian:
    case QLocale::Macedonian:
    case QLocale::Kazakh:
    case QLocale::Kyrgyz:
    case QLocale::Tatar:
    case QLocale::Mongolian:
        return "windows-1251";
    case QLocale::Serbian:
    case QLocale::Bosnian:
        // The language alone does not settle the code page here: Cyrillic script gives 1251, any
        // other script 1250.
        return locale.script() == QLocale::CyrillicScript ? "windows-1251" : "windows-1250";
    case QLocale::Greek:
        return "windows-1253";
    case QLocale::Turkish:
        return "windows-1254";
    case QLocale::Azerbaijani:
    case QLocale::Uzbek:
        return locale.script() == QLocale::CyrillicScript ? "windows-1251" : "windows-1254";
    case QLocale::Hebrew:
        return "windows-1255";
    case QLocale::Arabic:
    case QLocale::Persian:
    case QLocale::Urdu:
        return "windows-1256";
    case QLocale::Estonian:
    case QLocale::Latvian:
    case QLocale::Lithuanian:
        return "windows-1257";
    case QLocale::Vietnamese:
        return "windows-1258";
    case QLocale::Thai:
        return "windows-874";
    case QLocale::Japanese:
        return "windows-932";
    case QLocale::Korean:
        return "windows-949";
    case QLocale::Chinese:
        return locale.script() == QLocale::TraditionalHanScript ? "windows-950" : "windows-936";
    default:
        return "windows-1252";
    }
}

QString CodePage::decode(std::string_view bytes) const
{
    // Clears what an earlier call may have left behind. The decoder is shared by the calls on this
    // object, so even this const method must not run on two threads at once.
    m_decoder.resetState();
    return m_decoder(QByteArrayView(bytes.data(), qsizetype(bytes.size())));
}

std::optional<std::string> CodePage::encode(const QString& text) const
{
    // A fresh encoder each time: resetState() does not clear the error flag of
    // the ICU-backed converters.
    QStringEncoder encoder(m_name.constData(), QStringConverter::Flag::Stateless);
    const QByteArray bytes = encoder(text);
    // Without this test the caller would get bytes in which substitutes stand for the characters
    // that do not fit.
    if (encoder.hasError())
        return std::nullopt;
    return bytes.toStdString();
}

QString CodePage::firstUnencodable(const QString& text) const
{
    QString found;
    forEachCharacter(text, [&](const QString& character) {
        // True moves on to the next character; the first failure is kept below and ends the walk.
        if (encode(character))
            return true;
        found = character;
        return false;
    });
    return found;
}

std::string CodePage::encodePrefix(const QString& text, std::size_t maxBytes) const
{
    std::string prefix;
    forEachCharacter(text, [&](const QString& character) {
        const auto bytes = encode(character);
        if (!bytes)
            return true;
        // Stops at the first character that does not fit, even if a later, shorter one would. In
        // windows-932, two double-byte characters with maxBytes 3 give 2 bytes, since 2 + 2
        // exceeds 3.
        if (prefix.size() + bytes->size() > maxBytes)
            return false;
        prefix += *bytes;
        return true;
    });
    return prefix;
}
