// lgbtool check --spell as a CI job runs it: on real files and dictionaries,
// with a personal word list of its own.
#include "LangFixtures.h"
#include "ProgramRun.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace LangFixtures;
using testing::HasSubstr;
using testing::StartsWith;

namespace {

// The byte 0x01 takes the place of a property name; the findings print it as "Caption".
const std::string Original =
    Header() + Section("FMain", {"BtnOpen.\x01=&Open", "LblSend.\x01=Send via Outlook:"}) +
    Section(".ResStrings", {"SCount=%d of %s files", "SPlain=Drag&&Drop", "SEmpty=Empty"});
// "Ö&ffnen" in code page 1252; a typo beside a lost colon; a typo with a
// placeholder; none in the rest.
const std::string Translation =
    Header("Deutsch") +
    Section("FMain", {"BtnOpen.\x01=\xD6&ffnen", "LblSend.\x01=Uber Outlook sendn"}) +
    Section(".ResStrings", {"SCount=%d von %s Datein", "SPlain=Ziehen&&Ablegen", "SEmpty="});

// Rows come in file order, and within a row the punctuation finding precedes the words, which keep
// their order in the text. "Outlook" is not reported because the source has it. The exact
// suggestions depend on the installed de_DE dictionary, so a different one can change these lines.
const std::string SpellingFindings =
    "2\tFMain\tLblSend.Caption\tpunctuation\tmissing final \":\"\n"
    "2\tFMain\tLblSend.Caption\tspelling\tmisspelled \"Uber\" (suggestions: User, Aber, Ober)\n"
    "2\tFMain\tLblSend.Caption\tspelling\tmisspelled \"sendn\" (suggestions: senden, sende, "
    "seiend)\n"
    "3\t.ResStrings\tSCount\tspelling\tmisspelled \"Datein\" (suggestions: Dateien, Datei, "
    "Daten)\n";

class SpellingToolTest : public testing::Test
{
protected:
    ProgramRun run(const std::string& arguments, const std::string& environment = {})
    {
        m_folder.write("en.lgb", Original);
        m_folder.write("de.lgb", Translation);
        const std::string dir = m_folder.path().string();
        // With the user's own configuration folder, a word in their personal list could hide an
        // expected finding.
        return RunProgram(LGBTOOL_PATH, arguments, dir,
                          environment + " XDG_CONFIG_HOME='" + dir + "/config'");
    }

private:
    TemporaryFolder m_folder;
};

TEST_F(SpellingToolTest, PrintsOneFindingPerWordAfterTheRowsOtherFindings)
{
    // The method is called through this because the variable run, already in scope in its own
    // initializer, hides it.
    const ProgramRun run = this->run("check %D/en.lgb %D/de.lgb --codepage 1252 --spell de_DE");

    EXPECT_EQ(run.out, SpellingFindings);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.exitStatus, 1);
}

// The punctuation finding must survive in both runs, which also keeps the exit status at 1.
TEST_F(SpellingToolTest, ChecksSpellingOnlyWhenAsked)
{
    const ProgramRun unasked = run("check %D/en.lgb %D/de.lgb --codepage 1252");
    const ProgramRun ignored =
        run("check %D/en.lgb %D/de.lgb --codepage 1252 --spell=de_DE --ignore spelling");

    for (const ProgramRun& run : {unasked, ignored}) {
        EXPECT_EQ(run.out, "2\tFMain\tLblSend.Caption\tpunctuation\tmissing final \":\"\n");
        EXPECT_EQ(run.exitStatus, 1);
    }
}

TEST_F(SpellingToolTest, ALanguageWithoutADictionaryIsAUsageError)
{
    const ProgramRun unknown = run("check %D/en.lgb %D/de.lgb --spell xx_YY");
    EXPECT_EQ(unknown.exitStatus, 64);
    EXPECT_EQ(unknown.out, "");
    // Only the start and one entry are compared, since the list of dictionaries varies with the
    // machine.
    EXPECT_THAT(unknown.err, StartsWith("lgbtool: no spelling dictionary for xx_YY (available: "));
    EXPECT_THAT(unknown.err, HasSubstr("de_DE"));

    // LANGUAGE is emptied because a value in it can outrank LC_ALL when the message language is
    // chosen.
    const ProgramRun german =
        run("check %D/en.lgb %D/de.lgb --spell xx_YY", "LANGUAGE= LC_ALL=de_DE.UTF-8");
    EXPECT_EQ(german.exitStatus, 64);
    EXPECT_THAT(german.err,
                StartsWith("lgbtool: kein Rechtschreibwörterbuch für xx_YY (vorhanden: "));

    // The tests above accept de_DE as a dictionary, so the refusal here comes from giving the
    // option to dump.
    const ProgramRun misplaced = run("dump %D/en.lgb --spell de_DE");
    EXPECT_EQ(misplaced.exitStatus, 64);
    EXPECT_THAT(misplaced.err, StartsWith("lgbtool: --spell belongs to check\n"));
}

} // namespace
