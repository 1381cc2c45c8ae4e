/*
 * Checks the choice of a Windows code page for a locale, the conversion between its bytes and
 * Unicode text, and the validator that keeps an input field storable. Qt Test pairs a slot with
 * the one of the same name ending in _data and runs it once per row, so the two names must match
 * and the QFETCH names and types must agree with the columns. The rows hold the cases; the test
 * bodies hold the rules that apply to all of them.
 */
#include "CodePage.h"

#include "CodePageValidator.h"

#include <QLocale>
#include <QTest>

using Bytes = std::string;

class CodePageTest : public QObject
{
    Q_OBJECT

private slots:
    void picksTheWindowsCodePageOfTheLocale_data();
    void picksTheWindowsCodePageOfTheLocale();
    void decodesAndEncodesTheBytesOfCells_data();
    void decodesAndEncodesTheBytesOfCells();
    void refusesCharactersTheCodePageCannotHold_data();
    void refusesCharactersTheCodePageCannotHold();
    void prefixNeverCutsAMultibyteCharacter_data();
    void prefixNeverCutsAMultibyteCharacter();
    void validatorKeepsFieldsToOneStorableLine_data();
    void validatorKeepsFieldsToOneStorableLine();
};

void CodePageTest::picksTheWindowsCodePageOfTheLocale_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QByteArray>("codePage");
    // Language alone does not decide: Serbian gives 1251 by default but 1250 when the locale names
    // Latin script, and Chinese gives 936 for CN but 950 for TW and HK. The "C" locale covers the
    // case without a real language.
    const std::pair<const char*, const char*> rows[] = {
        {"en_US", "windows-1252"},      {"de_DE", "windows-1252"}, {"pl_PL", "windows-1250"},
        {"cs_CZ", "windows-1250"},      {"hu_HU", "windows-1250"}, {"ru_RU", "windows-1251"},
        {"uk_UA", "windows-1251"},      {"bg_BG", "windows-1251"}, {"sr_RS", "windows-1251"},
        {"sr_Latn_RS", "windows-1250"}, {"el_GR", "windows-1253"}, {"tr_TR", "windows-1254"},
        {"he_IL", "windows-1255"},      {"ar_EG", "windows-1256"}, {"fa_IR", "windows-1256"},
        {"lt_LT", "windows-1257"},      {"lv_LV", "windows-1257"}, {"et_EE", "windows-1257"},
        {"vi_VN", "windows-1258"},      {"th_TH", "windows-874"},  {"ja_JP", "windows-932"},
        {"zh_CN", "windows-936"},       {"zh_TW", "windows-950"},  {"zh_HK", "windows-950"},
        {"ko_KR", "windows-949"},       {"C", "windows-1252"},
    };
    for (const auto& [locale, codePage] : rows)
        QTest::newRow(locale) << QString::fromLatin1(locale) << QByteArray(codePage);
}

void CodePageTest::picksTheWindowsCodePageOfTheLocale()
{
    QFETCH(QString, locale);
    QFETCH(QByteArray, codePage);
    QCOMPARE(CodePage::nameForLocale(QLocale(locale)), codePage);
    // Every code page we pick must be one the converters carry.
    CodePage page(codePage);
    // ASCII letters have the same bytes in all these code pages, so one expected text serves all
    // rows.
    QCOMPARE(page.decode("abc"), QStringLiteral("abc"));
}

void CodePageTest::decodesAndEncodesTheBytesOfCells_data()
{
    QTest::addColumn<QByteArray>("codePage");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    // The byte 0x80 tells 1252 from Latin-1, where it is a control character and not the euro
    // sign.
    QTest::newRow("1252 accents and euro")
        << QByteArray("windows-1252") << QByteArray("Caf\xE9 \x80") << QString::fromUtf8("Café €");
    // Windows-1252 assigns no character to these five bytes; they decode to the control characters
    // of the same number, so that loading and saving a cell does not change them.
    QTest::newRow("1252 bytes without a letter round-trip")
        << QByteArray("windows-1252") << QByteArray("\x81\x8D\x8F\x90\x9D")
        << QString::fromUtf8("\u0081\u008D\u008F\u0090\u009D");
    QTest::newRow("1251 Cyrillic")
        << QByteArray("windows-1251") << QByteArray("\xCF\xF0\xE8") << QString::fromUtf8("При");
    // The second byte of the last character is 0x41, an ASCII "A" if it stood alone, so decoding
    // byte by byte would give the wrong text.
    QTest::newRow("932 Japanese") << QByteArray("windows-932") << QByteArray("\x82\xA0\x83\x41")
                                  << QString::fromUtf8("あア");
    QTest::newRow("936 Chinese") << QByteArray("windows-936") << QByteArray("\xC4\xE3\xBA\xC3")
                                 << QString::fromUtf8("你好");
}

void CodePageTest::decodesAndEncodesTheBytesOfCells()
{
    QFETCH(QByteArray, codePage);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    const CodePage page(codePage);
    const Bytes raw = bytes.toStdString();
    QCOMPARE(page.decode(raw), text);
    // Equality with a filled optional also demands that encoding succeeded.
    QCOMPARE(page.encode(text), std::optional<Bytes>(raw));
}

void CodePageTest::refusesCharactersTheCodePageCannotHold_data()
{
    QTest::addColumn<QByteArray>("codePage");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("refused");
    QTest::newRow("Cyrillic in 1252")
        << QByteArray("windows-1252") << QString::fromUtf8("abжc") << QString::fromUtf8("ж");
    QTest::newRow("Greek in 1250")
        << QByteArray("windows-1250") << QString::fromUtf8("łΩ") << QString::fromUtf8("Ω");
    // The emoji takes two UTF-16 units in a QString; the refused text must hold the whole pair,
    // not half of it.
    QTest::newRow("emoji in 932") << QByteArray("windows-932") << QString::fromUtf8("あ😀")
                                  << QString::fromUtf8("😀");
    QTest::newRow("everything fits")
        << QByteArray("windows-1252") << QString::fromUtf8("é€") << QString();
}

void CodePageTest::refusesCharactersTheCodePageCannotHold()
{
    QFETCH(QByteArray, codePage);
    QFETCH(QString, text);
    QFETCH(QString, refused);
    const CodePage page(codePage);
    // An empty `refused` column means that the text fits, so the one column states both results:
    // whether encode gives bytes, and which character is named first if it does not.
    QCOMPARE(page.encode(text).has_value(), refused.isEmpty());
    QCOMPARE(page.firstUnencodable(text), refused);
}

void CodePageTest::prefixNeverCutsAMultibyteCharacter_data()
{
    QTest::addColumn<QByteArray>("codePage");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("maxBytes");
    QTest::addColumn<QByteArray>("prefix");
    // Seven of the x's fit after the 8 letters of "Français", making 15 bytes, because ç takes one
    // byte here. The literal is split since a hex escape runs on over hex digits and would swallow
    // the "a" that follows; the "b" in the mixed row is split off for the same reason.
    QTest::newRow("single byte cut at the limit")
        << QByteArray("windows-1252") << QString::fromUtf8("Françaisxxxxxxxxx") << 15
        << QByteArray("Fran\xE7"
                      "aisxxxxxxx");
    // Seven characters of two bytes make 14; an eighth would end at byte 16, so one byte of the
    // limit stays unused.
    QTest::newRow("double byte stops before the limit")
        << QByteArray("windows-932") << QString::fromUtf8("ああああああああ") << 15
        << QByteArray("\x82\xA0\x82\xA0\x82\xA0\x82\xA0\x82\xA0\x82\xA0\x82\xA0");
    // The widths 1 + 2 + 1 use up the 4 bytes exactly, and the last character is left out.
    QTest::newRow("mixed widths fill the limit")
        << QByteArray("windows-932") << QString::fromUtf8("aあbい") << 4
        << QByteArray("a\x82\xA0"
                      "b");
    QTest::newRow("short text is whole")
        << QByteArray("windows-936") << QString::fromUtf8("你") << 15 << QByteArray("\xC4\xE3");
}

void CodePageTest::prefixNeverCutsAMultibyteCharacter()
{
    QFETCH(QByteArray, codePage);
    QFETCH(QString, text);
    QFETCH(int, maxBytes);
    QFETCH(QByteArray, prefix);
    QCOMPARE(CodePage(codePage).encodePrefix(text, std::size_t(maxBytes)), prefix.toStdString());
}

void CodePageTest::validatorKeepsFieldsToOneStorableLine_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<int>("maxBytes");
    QTest::addColumn<int>("state");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("refused");
    const int acceptable = QValidator::Acceptable;
    const int invalid = QValidator::Invalid;
    // A limit of 0 means no limit: these 5 bytes are accepted with it.
    QTest::newRow("plain") << QStringLiteral("Hello") << 0 << acceptable << QStringLiteral("Hello")
                           << QString();
    // CR LF must count as one line end, or "a" and "b" would be two spaces apart.
    QTest::newRow("CR LF, CR and LF each one space")
        << QStringLiteral("a\r\nb\rc\nd") << 0 << acceptable << QStringLiteral("a b c d")
        << QString();
    QTest::newRow("two line ends two spaces")
        << QStringLiteral("a\n\nb") << 0 << acceptable << QStringLiteral("a  b") << QString();
    QTest::newRow("NUL dropped") << QStringLiteral("a") + QChar(0) + QStringLiteral("b") << 0
                                 << acceptable << QStringLiteral("ab") << QString();
    // The text stays as typed and the state alone rejects it. None of the four letters exists in
    // 1252, yet the character reported is the first.
    QTest::newRow("unencodable refused") << QString::fromUtf8("Прив") << 0 << invalid
                                         << QString::fromUtf8("Прив") << QString::fromUtf8("П");
    QTest::newRow("within byte limit") << QStringLiteral("123456789012345") << 15 << acceptable
                                       << QStringLiteral("123456789012345") << QString();
    // Sixteen bytes against 15: refused without shortening the text, and without naming a
    // character, since none is at fault.
    QTest::newRow("over byte limit") << QStringLiteral("1234567890123456") << 15 << invalid
                                     << QStringLiteral("1234567890123456") << QString();
}

void CodePageTest::validatorKeepsFieldsToOneStorableLine()
{
    QFETCH(QString, input);
    QFETCH(int, maxBytes);
    QFETCH(int, state);
    QFETCH(QString, stored);
    QFETCH(QString, refused);
    // One byte per character in this code page, so the limits in the rows can be read as character
    // counts.
    const CodePage page("windows-1252");
    CodePageValidator validator(page, std::size_t(maxBytes), nullptr);
    // Stays empty unless the callback runs, so the last comparison also catches a report that
    // should not have come.
    QString told;
    validator.onRefused = [&](const QString& character) { told = character; };
    // The cursor starts at the end, where a shortened text would leave it outside: "a\r\nb\rc\nd"
    // goes from 8 characters to 7, so validate must bring the position back to 7 or less.
    int pos = int(input.size());
    QCOMPARE(int(validator.validate(input, pos)), state);
    QCOMPARE(input, stored);
    QVERIFY(pos <= input.size());
    QCOMPARE(told, refused);
}

// QValidator belongs to Qt GUI but needs no GUI application object, so the test runs without a
// display.
QTEST_GUILESS_MAIN(CodePageTest)
#include "CodePageTest.moc"
