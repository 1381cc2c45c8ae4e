// The translation checks on texts in Windows-1252 and, where decoding
// matters, in the double-byte Japanese code page 932.
#include "TranslationChecks.h"

#include <gtest/gtest.h>

// Stands outside the unnamed namespace because GoogleTest finds it through the namespace of
// `CheckFinding`.
void PrintTo(const CheckFinding& finding, std::ostream* out)
{
    *out << finding.row << " " << TranslationChecks::idName(finding.check) << " \""
         << finding.message.toStdString() << "\" others";
    for (const int row : finding.otherRows)
        *out << " " << row;
}

namespace {

// Japanese texts in code page 932, split where a byte is followed by a
// character that would continue the hex escape.
const std::string FileJa = "\x83t\x83@\x83"
                           "C\x83\x8B";        // ファイル
const std::string NameJa = "\x96\xBC\x91O";    // 名前
const std::string DoneJa = "\x8A\xAE\x97\xB9"; // 完了
const std::string EditJa = "\x95\xD2\x8FW";    // 編集
// The second byte of this character is an ASCII "F", and that of the full stop below a "B". A
// check that read single bytes would take them for letters at the end of the text.
const std::string FullwidthColon = "\x81"
                                   "F";
const std::string IdeographicStop = "\x81"
                                    "B";
// "H" is no hex digit, so the escape ends by itself and needs no split.
const std::string FullwidthQuestion = "\x81H";

// One row of a table: a section name on the first row of each section.
struct TableRow
{
    std::string section;
    std::string item;
    std::string source;
    std::string translation;
};

// The item name doubles as the row key. An empty section name leaves the row in the section that
// began above it, so only the first row of a section has to give one.
TranslationTable MakeTable(const std::vector<TableRow>& rows)
{
    TranslationTable table;
    table.raiseRowCount(int(rows.size()));
    for (int row = 0; row < int(rows.size()); ++row) {
        const TableRow& r = rows[std::size_t(row)];
        table.setCell(TranslationTable::SectionColumn, row, r.section);
        table.setCell(TranslationTable::ItemColumn, row, r.item);
        table.setCell(TranslationTable::SourceColumn, row, r.source);
        table.setCell(TranslationTable::TranslationColumn, row, r.translation);
        table.setRowKey(row, r.item);
    }
    return table;
}

// Source and translation of one item row and the findings expected on it,
// each as "id: message".
struct RowCase
{
    const char* name;
    std::string source;
    std::string translation;
    // In the order in which `checkRow` gives them, since the lists are compared as a whole.
    std::vector<std::string> findings;
    // Comes last and has a default, so that only the double-byte cases need to name a code page.
    const char* codePage = "windows-1252";
};

void PrintTo(const RowCase& test, std::ostream* out)
{
    *out << test.name;
}

std::string Described(const CheckFinding& finding)
{
    return std::string(TranslationChecks::idName(finding.check)) + ": " +
           finding.message.toStdString();
}

// One test body serves the five groups of cases below. The prefix given to each group keeps equal
// case names apart, such as "Kept" for placeholders and for whitespace.
class RowCheckTest : public testing::TestWithParam<RowCase>
{
};

// Every check runs on every case, so a check that fires where it should not
// shows up in the cases of the others.
TEST_P(RowCheckTest, FindsExactlyTheExpectedProblems)
{
    const RowCase& test = GetParam();
    const TranslationTable table =
        MakeTable({{"FMain", "Button.Caption", test.source, test.translation}});
    const CodePage codePage(test.codePage);

    std::vector<std::string> found;
    for (const CheckFinding& finding :
         TranslationChecks(codePage, TranslationChecks::allChecks()).checkRow(table, 0)) {
        EXPECT_EQ(finding.row, 0);
        found.push_back(Described(finding));
    }
    // Comparing the whole list makes a surplus finding fail as well as a missing or reworded one.
    EXPECT_EQ(found, test.findings);
}

// The name becomes part of the test's name, so GoogleTest needs it to be unique within its group
// and made of letters and digits.
std::string CaseName(const testing::TestParamInfo<RowCase>& info)
{
    return info.param.name;
}

// Ampersands are read in pairs from the left: "A &&&B" is a literal ampersand followed by the key
// B, while "A &&B" holds only the literal, so the key counts as missing. An ampersand with nothing
// after it is no key either. Which letter carries the key does not matter, only whether there is
// one: "&mail" may become "&empfangen".
const RowCase AcceleratorCases[] = {
    {"KeyKept", "&Open", "\xD6&ffnen", {}},
    {"KeyLost",
     "&Open",
     "\xD6"
     "ffnen",
     {"accelerator: access key missing"}},
    {"KeyNotInSource", "Open", "\xD6&ffnen", {"accelerator: access key not in the source"}},
    {"TwoKeys", "&Open", "&\xD6&ffnen", {"accelerator: more than one access key"}},
    {"DoubleAmpersandIsLiteral",
     "Save && &Close",
     "Speichern && &Schlie\xDF"
     "en",
     {}},
    {"DoubleAmpersandIsNoKey",
     "&Tom && Jerry",
     "Tom && Jerry",
     {"accelerator: access key missing"}},
    {"LiteralThenKey", "A &&&B", "A &&B", {"accelerator: access key missing"}},
    {"FinalAmpersandIsNoKey", "Fish &", "Fisch &", {}},
    {"KeyFarIntoALongText",
     "Send and receive all &mail",
     "Alle Nachrichten senden und &empfangen",
     {}},
    {"KeyInDoubleByteText", "&File", FileJa + "(&F)", {}, "windows-932"},
    {"KeyLostInDoubleByteText",
     "&File",
     FileJa,
     {"accelerator: access key missing"},
     "windows-932"},
};
INSTANTIATE_TEST_SUITE_P(Accelerator, RowCheckTest, testing::ValuesIn(AcceleratorCases), CaseName);

// Placeholders are compared by how often each occurs, not by their order: "%d of %d" against "%d
// von" lacks one %d. Index and precision belong to the placeholder, so %1:s cannot stand in for
// %0:s, nor %.1f for %.2f, while the case of the type letter is ignored. "%i" is not recognised,
// so it leaves %d missing without being reported as extra. "%%" is consumed first, which makes
// "%%d" a percent sign and a plain "d".
const RowCase PlaceholderCases[] = {
    {"Kept", "%d files in %s", "%d Dateien in %s", {}},
    {"Dropped", "%d of %d", "%d von", {"placeholder: placeholders differ: missing %d"}},
    {"Mistyped",
     "%d files",
     "%x Dateien",
     {"placeholder: placeholders differ: missing %d; extra %x"}},
    {"TypeLetterIgnoresCase", "%s found", "%S gefunden", {}},
    {"NotAPlaceholder", "%d files", "%i Dateien", {"placeholder: placeholders differ: missing %d"}},
    {"IndexedReordered", "%0:s copied to %1:s", "Nach %1:s kopiert: %0:s", {}},
    {"IndexRepeated",
     "%0:s to %1:s",
     "%0:s nach %0:s",
     {"placeholder: placeholders differ: missing %1:s; extra %0:s"}},
    {"LiteralPercent", "100%% of %d", "100 %% von %d", {}},
    {"LiteralPercentBeforeLetter", "%%d", "%d", {"placeholder: placeholders differ: extra %d"}},
    {"FarIntoALongText",
     "Messages received from the server today: %d",
     "Heute empfangen: %s",
     {"placeholder: placeholders differ: missing %d; extra %s"}},
    {"FullSyntax", "%1:-10.2f and %*.*e", "%*.*e und %1:-10.2f", {}},
    {"PrecisionChanged",
     "%.2f MB",
     "%.1f MB",
     {"placeholder: placeholders differ: missing %.2f; extra %.1f"}},
    {"FullwidthPercentIsText",
     "%d items",
     "\x81\x93"
     "d \x8C\x8F",
     {"placeholder: placeholders differ: missing %d"},
     "windows-932"},
};
INSTANTIATE_TEST_SUITE_P(Placeholder, RowCheckTest, testing::ValuesIn(PlaceholderCases), CaseName);

// Only the two ends are compared, so the doubled space inside "Nom  complet" passes. Differences
// at both ends are joined into one finding rather than reported as two.
const RowCase WhitespaceCases[] = {
    {"Kept", " Name ", " Nom ", {}},
    {"InnerSpacesDoNotCount", "Full name", "Nom  complet", {}},
    {"TrailingLost", "Name: ", "Nom:", {"whitespace: trailing spaces differ from the source"}},
    {"LeadingAdded", "Name", "  Nom", {"whitespace: leading spaces differ from the source"}},
    {"BothEnds", " x ", "y", {"whitespace: leading and trailing spaces differ from the source"}},
};
INSTANTIATE_TEST_SUITE_P(Whitespace, RowCheckTest, testing::ValuesIn(WhitespaceCases), CaseName);

// Three dots are one mark, different both from a single full stop and from the ellipsis character.
// Byte 0x85 decodes to that character in Windows-1252, and the message shows it in UTF-8 as E2 80
// A6. Fullwidth and ideographic marks count as equal to their ASCII counterparts. Trailing spaces
// are skipped in the search for the mark, so "Name: " against "Nom" yields a whitespace finding
// and a punctuation finding.
const RowCase PunctuationCases[] = {
    {"ColonKept", "Name:", "Nom :", {}},
    {"ColonLost", "Name:", "Nom", {"punctuation: missing final \":\""}},
    {"NotInSource", "OK", "OK.", {"punctuation: final \".\" not in the source"}},
    {"Changed", "Save?", "Speichern!", {"punctuation: final \"!\" instead of \"?\""}},
    {"DotsAreNotAFullStop",
     "Open...",
     "\xD6"
     "ffnen.",
     {"punctuation: final \".\" instead of \"...\""}},
    {"EllipsisCharacterIsNotDots",
     "Open...",
     "\xD6"
     "ffnen\x85",
     {"punctuation: final \"\xE2\x80\xA6\" instead of \"...\""}},
    {"TrailingSpacesAside",
     "Name: ",
     "Nom",
     {"whitespace: trailing spaces differ from the source", "punctuation: missing final \":\""}},
    {"FullwidthColon", "Name:", NameJa + FullwidthColon, {}, "windows-932"},
    {"IdeographicFullStop", "Done.", DoneJa + IdeographicStop, {}, "windows-932"},
    {"FullwidthQuestionMark", "Done?", DoneJa + FullwidthQuestion, {}, "windows-932"},
    {"FullwidthMarkLost", "Name:", NameJa, {"punctuation: missing final \":\""}, "windows-932"},
};
INSTANTIATE_TEST_SUITE_P(Punctuation, RowCheckTest, testing::ValuesIn(PunctuationCases), CaseName);

// An empty translation silences the other checks: "&Open:" has both a key and a colon, yet neither
// is reported as missing. A translation equal to its source does not silence them, so the two keys
// of "&A&B" are still found.
const RowCase RowStateCases[] = {
    {"EmptyTranslationOnlyUntranslated", "&Open:", "", {"untranslated: not translated"}},
    {"SameAsSource", "OK", "OK", {"same-as-source: same as the source"}},
    {"SameAsSourceStillChecked",
     "&A&B",
     "&A&B",
     {"accelerator: more than one access key", "same-as-source: same as the source"}},
    {"Different", "OK", "Gut", {}},
};
INSTANTIATE_TEST_SUITE_P(RowStates, RowCheckTest, testing::ValuesIn(RowStateCases), CaseName);

struct ClashCase
{
    const char* name;
    std::vector<TableRow> rows;
    // Compared in full, with the message and the list of other rows.
    std::vector<CheckFinding> findings;
    const char* codePage = "windows-1252";
};

void PrintTo(const ClashCase& test, std::ostream* out)
{
    *out << test.name;
}

class ClashCheckTest : public testing::TestWithParam<ClashCase>
{
};

TEST_P(ClashCheckTest, FindsOneClashPerSharedKey)
{
    const ClashCase& test = GetParam();
    const TranslationTable table = MakeTable(test.rows);
    const CodePage codePage(test.codePage);
    // With only this check switched on, the cases may hold untranslated rows or lost keys without
    // further findings getting in the way.
    CheckSet clashOnly;
    clashOnly.set(std::size_t(CheckId::AcceleratorClash));

    EXPECT_EQ(TranslationChecks(codePage, clashOnly).checkTable(table), test.findings);
}

// The message is given as UTF-8 because a key may lie outside ASCII, like the one spelled C3 9C
// below.
CheckFinding Clash(int row, const char* message, std::vector<int> otherRows)
{
    return {row, CheckId::AcceleratorClash, QString::fromUtf8(message), std::move(otherRows)};
}

// A clash is reported once, on the first row with the key, and lists the later ones. Items that
// already share a key in the source are excused: "&Open" and "&Other" may both end up with A. In
// "NamesEveryOtherItem" those two meet "&All", whose source key differs, so the clash is reported
// and names BtnOther too. Case is ignored, so DC and FC are one key, shown in upper case. "LblAll"
// has no key in its source, so its "&Alle" takes no part.
const ClashCase ClashCases[] = {
    {"OnlyInTranslation",
     {{"FMain", "BtnOpen", "&Open", "&Abrir"},
      {"", "BtnApply", "A&pply", "&Aplicar"},
      {"", "BtnClose", "&Close", "&Cerrar"}},
     {Clash(0, "access key \"A\" also used by BtnApply", {1})}},
    {"AlreadyInSource",
     {{"FMain", "BtnOpen", "&Open", "&Abrir"}, {"", "BtnOther", "&Other", "Otr&a"}},
     {}},
    {"KeysCompareIgnoringCase",
     {{"FMain", "BtnUp", "&Up",
       "\xDC"
       "ber"},
      {"", "BtnAbout", "&About",
       "&\xDC"
       "ber"},
      {"", "BtnOver", "&Over",
       "&\xFC"
       "ber"}},
     {Clash(1, "access key \"\xC3\x9C\" also used by BtnOver", {2})}},
    {"NamesEveryOtherItem",
     {{"FMain", "BtnOpen", "&Open", "&Abrir"},
      {"", "BtnClose", "&Close", "&Cerrar"},
      {"", "BtnAll", "&All", "&Alle"},
      {"", "BtnOther", "&Other", "Otr&a"},
      {"", "BtnCancel", "Ca&ncel", "&Cancelar"}},
     {Clash(0, "access key \"A\" also used by BtnAll, BtnOther", {2, 3}),
      Clash(1, "access key \"C\" also used by BtnCancel", {4})}},
    {"SectionsAreSeparate",
     {{"FMain", "BtnOpen", "&Open", "&Abrir"}, {"FOther", "BtnApply", "A&pply", "&Aplicar"}},
     {}},
    {"ResourceStringsAreNoForm",
     {{".ResStrings", "SOpen", "&Open", "&Abrir"}, {"", "SApply", "A&pply", "&Aplicar"}},
     {}},
    {"UntranslatedAndKeylessRowsAreLeftOut",
     {{"FMain", "BtnOpen", "&Open", "&Abrir"},
      {"", "BtnApply", "A&pply", ""},
      {"", "LblAll", "All", "&Alle"}},
     {}},
    {"DoubleByteTexts",
     {{"FMain", "MnuFile", "&File", FileJa + "(&F)"}, {"", "MnuEdit", "&Edit", EditJa + "(&F)"}},
     {Clash(0, "access key \"F\" also used by MnuEdit", {1})},
     "windows-932"},
};
INSTANTIATE_TEST_SUITE_P(AcceleratorClash, ClashCheckTest, testing::ValuesIn(ClashCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The window reruns the checks of one row and the clashes of its section; the
// two together must give what a check of the whole table gives.
TEST(TranslationChecksTest, RowAndSectionChecksAddUpToTheTableCheck)
{
    // Row 0 loses its colon and shares A with row 1, which itself has a changed placeholder and a
    // trailing space. Row 2 is untranslated and row 3 equals its source. Rows 4 and 5 share N,
    // though their source keys are N and T.
    const TranslationTable table = MakeTable({
        {"FMain", "BtnOpen", "&Open:", "&Abrir"},
        {"", "BtnApply", "A&pply %d", "&Aplicar %s "},
        {"", "BtnClose", "&Close", ""},
        {".ResStrings", "SSame", "Same", "Same"},
        {"FOther", "LblName", "&Name:", "&Nombre:"},
        {"", "LblNote", "No&te", "&Nota"},
    });
    const CodePage codePage("windows-1252");
    const TranslationChecks checks(codePage, TranslationChecks::allChecks());

    std::vector<CheckFinding> combined;
    for (int row = 0; row < table.rowCount(); ++row) {
        std::vector<CheckFinding> rowFindings = checks.checkRow(table, row);
        // The call gives the clashes of the whole section around the row. Without the filter
        // below, the clash on row 0 would be added three times, once for each row of "FMain".
        for (const CheckFinding& clash : checks.checkSectionClashes(table, row)) {
            if (clash.row == row)
                rowFindings.push_back(clash);
        }
        // The clashes were appended last, but the table check orders the findings of a row by
        // check: on row 0 the clash comes before the punctuation.
        std::sort(rowFindings.begin(), rowFindings.end(),
                  [](const auto& a, const auto& b) { return a.check < b.check; });
        combined.insert(combined.end(), rowFindings.begin(), rowFindings.end());
    }
    const std::vector<CheckFinding> whole = checks.checkTable(table);

    EXPECT_EQ(combined, whole);
    // Two equal lists could still both be empty or share a mistake, so the rows and checks are
    // also compared with a list written out by hand.
    std::vector<std::pair<int, CheckId>> found;
    for (const CheckFinding& finding : whole)
        found.emplace_back(finding.row, finding.check);
    const std::vector<std::pair<int, CheckId>> expected = {
        {0, CheckId::AcceleratorClash}, {0, CheckId::Punctuation},  {1, CheckId::Placeholder},
        {1, CheckId::Whitespace},       {2, CheckId::Untranslated}, {3, CheckId::SameAsSource},
        {4, CheckId::AcceleratorClash},
    };
    EXPECT_EQ(found, expected);
}

TEST(TranslationChecksTest, IdsRoundTripThroughTheirNames)
{
    // Relies on the check ids running from 0 to `CheckIdCount` - 1 without gaps.
    for (int id = 0; id < CheckIdCount; ++id)
        EXPECT_EQ(TranslationChecks::idFromName(TranslationChecks::idName(CheckId(id))),
                  CheckId(id));
    // Names are matched with their case: the id is called "accelerator".
    EXPECT_EQ(TranslationChecks::idFromName("Accelerator"), std::nullopt);
    EXPECT_EQ(TranslationChecks::idFromName(""), std::nullopt);
}

} // namespace
