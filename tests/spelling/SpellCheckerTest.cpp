// The spell checker on Enchant's real dictionaries, with a personal word list
// of its own: Enchant keeps it under $XDG_CONFIG_HOME, which each test
// process points at a fresh folder before Enchant first reads it.
#include "CodePage.h"
#include "SpellingBackend.h"
#include "SpellingCheck.h"
#include "SpellingLanguage.h"
#include "SpellingWords.h"
#include "TemporaryFolder.h"
#include "TranslationTable.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <string>

using namespace Qt::StringLiterals;

namespace {

class PrivateConfigHome : public testing::Environment
{
public:
    // The final 1 overwrites a value inherited from the shell; otherwise the words added by these
    // tests could land in the personal list of whoever runs them.
    void SetUp() override { ::setenv("XDG_CONFIG_HOME", m_folder.path().c_str(), 1); }

private:
    LangFixtures::TemporaryFolder m_folder;
};

// Registered while statics are set up, before main can start the tests. Googletest takes ownership
// of the object, so nothing here may delete it.
[[maybe_unused]] const testing::Environment* const ConfigHome =
    testing::AddGlobalTestEnvironment(new PrivateConfigHome);

// The ASSERT macros need a function returning void, so a missing dictionary is recorded with
// ADD_FAILURE and the null pointer is still returned; callers must assert on it before use.
std::unique_ptr<SpellChecker> CheckerFor(const QString& language)
{
    std::unique_ptr<SpellChecker> checker = SpellingBackend().checker(language);
    if (!checker)
        ADD_FAILURE() << "no dictionary " << language.toStdString();
    return checker;
}

// Holds both forms because an access key marker stands in the text but not in the checked word:
// "Ö&ffnenn" is checked as "Öffnenn".
struct Flagged
{
    QString inText; // the word's place in the text, as written there
    QString word;   // as checked
    bool operator==(const Flagged&) const = default;
};

void PrintTo(const Flagged& flagged, std::ostream* out)
{
    *out << flagged.inText.toStdString() << " as " << flagged.word.toStdString();
}

struct MisspelledCase
{
    const char* name;
    QString language;
    QString text;
    // The text translated from. A word that also stands here is not flagged, as "gmx" in the
    // translation against "GMX" here; empty excuses no word.
    QString source;
    std::vector<Flagged> flagged;
};

void PrintTo(const MisspelledCase& test, std::ostream* out)
{
    *out << test.name;
}

class MisspelledTest : public testing::TestWithParam<MisspelledCase>
{
};

TEST_P(MisspelledTest, FlagsOnlyTheWordsATranslatorWrote)
{
    const MisspelledCase& test = GetParam();
    const std::unique_ptr<SpellChecker> checker = CheckerFor(test.language);
    ASSERT_TRUE(checker);

    std::vector<Flagged> flagged;
    // The reported start and length are tested by cutting the text with them. They have to count
    // the marker: "Ö&ffnenn" is a cut of 8 characters for a word of 7.
    for (const SpellChecker::Misspelling& found : checker->misspelled(test.text, test.source))
        flagged.push_back({test.text.mid(found.start, found.length), found.word});

    EXPECT_EQ(flagged, test.flagged);
}

// An empty expected list asserts that nothing is flagged. A doubled ampersand parts words, so
// "Ziehen&&Ablegn" yields the one typo "Ablegn", while a hyphenated word is reported whole,
// "re-sendd" and not "sendd". A source word matches with its marker taken out: "Ou&tlook" excuses
// "Outlook".
INSTANTIATE_TEST_SUITE_P(
    Texts, MisspelledTest,
    testing::Values(
        MisspelledCase{"TyposInPlace",
                       u"en_US"_s,
                       u"Sendd the mesage now"_s,
                       {},
                       {{u"Sendd"_s, u"Sendd"_s}, {u"mesage"_s, u"mesage"_s}}},
        MisspelledCase{"AccessKeyInsideAWord", u"de_DE"_s, u"Ö&ffnen"_s, {}, {}},
        MisspelledCase{"AccessKeyFirst", u"de_DE"_s, u"&Datei speichern"_s, {}, {}},
        MisspelledCase{
            "AccessKeyInATypo", u"de_DE"_s, u"Ö&ffnenn"_s, {}, {{u"Ö&ffnenn"_s, u"Öffnenn"_s}}},
        MisspelledCase{"Placeholders",
                       u"de_DE"_s,
                       u"%d von %0:s Dateien, %s, %1 und %-5.2f, Bild %dx%d Pixel"_s,
                       {},
                       {}},
        MisspelledCase{
            "TypoNextToAPlaceholder", u"de_DE"_s, u"%1 Datein"_s, {}, {{u"Datein"_s, u"Datein"_s}}},
        MisspelledCase{"LiteralAmpersands",
                       u"de_DE"_s,
                       u"Ziehen&&Ablegn && Kopieren"_s,
                       {},
                       {{u"Ablegn"_s, u"Ablegn"_s}}},
        MisspelledCase{"Numbers", u"de_DE"_s, u"Version 2.1, 100 MP3-Dateien, 3D"_s, {}, {}},
        MisspelledCase{"WordsOfTheSource",
                       u"de_DE"_s,
                       u"Nachricht über Outlook an gmx"_s,
                       u"Send via Ou&tlook to GMX"_s,
                       {}},
        MisspelledCase{"WordsNotInTheSource",
                       u"de_DE"_s,
                       u"Nachricht über Outlok"_s,
                       u"Send via Outlook"_s,
                       {{u"Outlok"_s, u"Outlok"_s}}},
        MisspelledCase{
            "HyphensAndApostrophes", u"en_US"_s, u"Don't re-send 'well-known'- e-mails"_s, {}, {}},
        MisspelledCase{"TypoInAHyphenatedWord",
                       u"en_US"_s,
                       u"re-sendd"_s,
                       {},
                       {{u"re-sendd"_s, u"re-sendd"_s}}},
        MisspelledCase{
            "GermanCompounds", u"de_DE"_s, u"Die E-Mail-Adresse ist ungültig."_s, {}, {}}));

TEST(SpellingWordsTest, ACorrectionKeepsTheAccessKey)
{
    // The key keeps its position in the word: in "Ö&ffnenn" it precedes the letter at index 1, and
    // does so again in "Ö&ffnen". In "Nachricht&n" that is index 9, but "Nachricht" ends at index
    // 8, so the key moves there. A word without a key gets none.
    const struct
    {
        const char16_t* written;
        const char16_t* replacement;
        const char16_t* kept;
    } cases[] = {
        {u"&Dattei", u"Datei", u"&Datei"},
        {u"Ö&ffnenn", u"Öffnen", u"Ö&ffnen"},
        {u"Nachricht&n", u"Nachricht", u"Nachrich&t"}, // past its end: on the last letter
        {u"Nachrichtn", u"Nachrichten", u"Nachrichten"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SpellingWords::keepingAccessKey(QStringView(c.written),
                                                  QString::fromUtf16(c.replacement)),
                  QString::fromUtf16(c.kept))
            << QString::fromUtf16(c.written).toStdString();
}

TEST(SpellCheckerTest, SuggestsTheWordOfASimpleTypo)
{
    const std::unique_ptr<SpellChecker> german = CheckerFor(u"de_DE"_s);
    const std::unique_ptr<SpellChecker> english = CheckerFor(u"en_US"_s);
    ASSERT_TRUE(german && english);

    // Looks for the word anywhere in the list, since its rank depends on the dictionary installed.
    EXPECT_TRUE(german->suggestions(u"Dateii"_s).contains(u"Datei"_s));
    EXPECT_TRUE(english->suggestions(u"mesage"_s).contains(u"message"_s));
    EXPECT_LE(english->suggestions(u"mesage"_s, 2).size(), 2);
}

// The inner block destroys the first checker, so the second has to get "Frobnitz" from the stored
// list, while "Quuxbar" was ignored by the first alone.
TEST(SpellCheckerTest, PersonalWordsOutliveTheCheckerIgnoredOnesDoNot)
{
    const QString text = u"Frobnitz und Quuxbar"_s;
    {
        const std::unique_ptr<SpellChecker> checker = CheckerFor(u"de_DE"_s);
        ASSERT_TRUE(checker);
        // Both invented words must be flagged at first, or the empty result below would prove
        // nothing. "und" is correct German, hence two.
        ASSERT_EQ(checker->misspelled(text).size(), 2);
        checker->addToPersonal(u"Frobnitz"_s);
        checker->ignore(u"Quuxbar"_s);
        EXPECT_TRUE(checker->misspelled(text).isEmpty());
    }
    const std::unique_ptr<SpellChecker> restarted = CheckerFor(u"de_DE"_s);
    ASSERT_TRUE(restarted);
    const QList<SpellChecker::Misspelling> flagged = restarted->misspelled(text);
    ASSERT_EQ(flagged.size(), 1);
    EXPECT_EQ(flagged[0].word, u"Quuxbar"_s);
}

// Enough misspelt words to be shared out among threads: checking the table
// finds what checking it row by row on one dictionary finds, suggestions
// included, in the same order; a typo made again is found again.
TEST(SpellingCheckTest, ATableCheckedOnSeveralThreadsFindsWhatItsRowsFind)
{
    const QStringList typos = {u"Dateii"_s,    u"Ordnr"_s,  u"Nachrciht"_s, u"Fesnter"_s,
                               u"Speichren"_s, u"Löschn"_s, u"Kopeiren"_s,  u"Ansicth"_s,
                               u"Einfgen"_s,   u"Suchne"_s, u"Verlauff"_s,  u"Drucekn"_s};
    const CodePage codePage("windows-1252");
    TranslationTable table;
    // Twelve typos give 24 rows, and each typo comes up four times: twice as a row's first typo
    // and twice as its second.
    const int rows = int(typos.size()) * 2;
    table.raiseRowCount(rows);
    for (int row = 0; row < rows; ++row) {
        const QString typo = typos[row % typos.size()];
        table.setRowKey(row, "Text" + std::to_string(row));
        table.setCell(TranslationTable::SourceColumn, row, "Some text");
        // Five places apart, the two typos of a row differ: row 0 reads "Die Dateii und Löschn",
        // and row 7 wraps round to "Ansicth" and "Dateii". The encoded value is dereferenced
        // unchecked, so the typos must keep to letters that windows-1252 has, as it has "ö".
        table.setCell(
            TranslationTable::TranslationColumn, row,
            *codePage.encode(u"Die "_s + typo + u" und "_s + typos[(row + 5) % typos.size()]));
    }
    const auto rowsAndMessages = [](const std::vector<CheckFinding>& findings) {
        std::vector<std::pair<int, QString>> found;
        for (const CheckFinding& finding : findings)
            found.emplace_back(finding.row, finding.message);
        return found;
    };

    // Each run gets a checker of its own, so neither can draw on what the other's has gathered.
    const std::unique_ptr<SpellChecker> rowChecker = CheckerFor(u"de_DE"_s);
    const std::unique_ptr<SpellChecker> tableChecker = CheckerFor(u"de_DE"_s);
    ASSERT_TRUE(rowChecker && tableChecker);
    SpellingCheck byRow(codePage, *rowChecker);
    std::vector<CheckFinding> rowFindings;
    for (int row = 0; row < rows; ++row) {
        for (CheckFinding& finding : byRow.checkRow(table, row))
            rowFindings.push_back(std::move(finding));
    }
    const std::vector<CheckFinding> tableFindings =
        SpellingCheck(codePage, *tableChecker).checkTable(table);

    // Two typos in each of 24 rows make 48. Without this count, two empty lists would compare
    // equal and the test would pass.
    ASSERT_EQ(rowFindings.size(), std::size_t(rows) * 2);
    EXPECT_EQ(rowsAndMessages(tableFindings), rowsAndMessages(rowFindings));
}

TEST(SpellingBackendTest, ListsTheInstalledDictionariesAndRefusesOthers)
{
    const SpellingBackend backend;
    EXPECT_EQ(backend.loadError(), QString());
    const QStringList languages = backend.availableLanguages();
    EXPECT_TRUE(languages.contains(u"de_DE"_s));
    EXPECT_TRUE(languages.contains(u"en_US"_s));
    EXPECT_FALSE(backend.checker(u"xx_YY"_s));
    EXPECT_FALSE(backend.checker(QString()));
}

TEST(SpellingLanguageTest, HeaderFieldsNameADictionary)
{
    const QStringList available = {u"de_AT"_s, u"de_DE"_s, u"en_GB"_s, u"en_US"_s, u"pt_PT"_s};
    // A region without a dictionary falls back to another of the same language: "de-CH" gives
    // de_DE although de_AT stands first in the list, and "pt_BR" gives pt_PT. nullopt is expected
    // where the list offers nothing fitting, as for "Polski" or an empty field.
    const std::vector<std::pair<QString, std::optional<QString>>> cases = {
        {u"Deutsch"_s, u"de_DE"_s},      {u"German"_s, u"de_DE"_s}, {u"de"_s, u"de_DE"_s},
        {u"de_AT"_s, u"de_AT"_s},        {u"de-CH"_s, u"de_DE"_s},  {u"English"_s, u"en_US"_s},
        {u"en_GB"_s, u"en_GB"_s},        {u"pt_BR"_s, u"pt_PT"_s},  {u"Polski"_s, std::nullopt},
        {u"Klingonish"_s, std::nullopt}, {QString(), std::nullopt},
    };
    for (const auto& [field, tag] : cases)
        EXPECT_EQ(SpellingLanguage::dictionaryFor(field, available), tag) << field.toStdString();
}

} // namespace
