// Updating a translation to a new original: what the merge keeps, what moves
// by source text, what is marked as changed, what is only suggested, and the
// counts of each.
#include "TranslationUpdate.h"

#include "CodePage.h"
#include "LangFixtures.h"
#include "TableSections.h"
#include "TextSimilarity.h"

#include <gtest/gtest.h>
#include <random>

using namespace LangFixtures;
using Strings = std::vector<std::string>;
using Counts = TranslationUpdate::Counts;

// Found by argument-dependent lookup, so it lives in the global namespace.
void PrintTo(const Counts& counts, std::ostream* out)
{
    *out << "kept " << counts.kept << ", moved " << counts.moved << ", source changed "
         << counts.sourceChanged << ", suggestions " << counts.suggestions << ", dropped "
         << counts.dropped;
}

namespace {

// One case of the table test: three file bodies without their header, which the test puts in
// front, and what an update made from them must give. `rows` holds one text per table row in the
// form `Describe` builds, so its length also fixes the number of rows.
struct UpdateCase
{
    const char* name;
    std::string oldOriginal;
    std::string oldDestination;
    std::string newOriginal;
    // Per row: item|translation in the table|kind, and for a row with an old
    // item its section/item, the similarity and the old translation.
    Strings rows;
    // Counts that a case does not name are compared too: `{.kept = 1, .sourceChanged = 2}` also
    // demands that nothing was moved, suggested or dropped.
    Counts counts;
    const char* codePage = "windows-1252";
};

// googletest finds this by argument-dependent lookup in the anonymous namespace, where
// `UpdateCase` lives, and prints the case's name in place of the struct's raw bytes.
void PrintTo(const UpdateCase& test, std::ostream* out)
{
    *out << test.name;
}

// Puts what the table holds and what the update recorded for a row into one text, so that a wrong
// row shows whole in a failure. The table's translation and the old one both appear because they
// differ for a suggestion, where the table's stays empty.
std::string Describe(const TranslationTable& table, const TranslationUpdate& update, int row)
{
    std::string text(table.cell(TranslationTable::ItemColumn, row));
    text += "|";
    text += table.cell(TranslationTable::TranslationColumn, row);
    text += "|";
    text += TranslationUpdate::KindName(update.kind(row));
    if (update.hasOldItem(row)) {
        // Two decimals keep the expected texts short: a similarity of 18/19, about 0.947, prints
        // as 0.95.
        char similarity[16];
        std::snprintf(similarity, sizeof similarity, "%.2f", update.similarity(row));
        text += " " + std::string(update.oldSection(row)) + "/" + std::string(update.oldItem(row)) +
                " " + similarity + " " + std::string(update.oldTranslation(row));
    }
    return text;
}

class TranslationUpdateTest : public testing::TestWithParam<UpdateCase>
{
};

TEST_P(TranslationUpdateTest, KeepsMovesMarksAndSuggests)
{
    const UpdateCase& test = GetParam();
    TemporaryFolder folder;
    RecordedMessages messages;
    TranslationDocument document(messages);
    const CodePage codePage(test.codePage);
    TranslationUpdate update(codePage);

    // The order is new original, old original, old destination, which is not the order of the
    // fields in `UpdateCase`.
    const auto rejected = update.run(document, folder.write("new.lgb", Header() + test.newOriginal),
                                     folder.write("old.lgb", Header() + test.oldOriginal),
                                     folder.write("dest.lgb", Header() + test.oldDestination));

    // `run` gives back the name of a file it refused and `nullopt` when it took all three. The
    // rows mean nothing after a refusal, hence the assert.
    ASSERT_EQ(rejected, std::nullopt);
    Strings rows;
    for (int row = 0; row < document.table().rowCount(); ++row)
        rows.push_back(Describe(document.table(), update, row));
    EXPECT_EQ(rows, test.rows);
    EXPECT_EQ(update.counts(), test.counts);
}

// The `=` is no hex digit and so ends the escape: `\x01=` is the byte 1 and then the separator.
// The expected rows show that byte as `Caption`. Both strings must stay above `UpdateCases`, which
// copies from them: globals of one source file are initialised in the order they are written.
const std::string OldMain =
    Section("FMain", {".Caption=Mail", "BtnOK.\x01=OK", "BtnSave.\x01=Save"});
const std::string OldMainDe =
    Section("FMain", {".Caption=Post", "BtnOK.\x01=Gut", "BtnSave.\x01=Speichern"});

// `Mail` to `Mails` is one edit in five characters, hence 0.80. `S&ave` against `Save` gives 1.00,
// as the marker does not count for likeness, though it does make a changed source. In the
// double-byte case one character of five gives 0.80 and is offered, one of four gives 0.75 and is
// not; by bytes the latter would be 7 of 8, about 0.88, and would pass. An old item that is only
// suggested still counts as dropped, while one whose translation moved does not.
const UpdateCase UpdateCases[] = {
    {"SameKeysAreKeptAndChangedSourcesMarked",
     OldMain,
     OldMainDe,
     Section("FMain", {".Caption=Mails", "BtnOK.\x01=OK", "BtnSave.\x01=S&ave"}),
     {".Caption|Post|source-changed FMain/.Caption 0.80 Post", "BtnOK.Caption|Gut|kept",
      // Only the key marker changed: still worth a look.
      "BtnSave.Caption|Speichern|source-changed FMain/BtnSave.Caption 1.00 Speichern"},
     {.kept = 1, .sourceChanged = 2}},
    {"RenamedItemsAndFormsMoveBySourceText",
     OldMain + Section("FAbout", {"Lbl.\x04=Version"}),
     OldMainDe + Section("FAbout", {"Lbl.\x04=Fassung"}),
     Section("FMain", {".Caption=Mail", "ButtonOK.\x01=OK", "BtnSave.\x01=Save"}) +
         Section("FAboutBox", {"Lbl.\x04=Version"}),
     {".Caption|Post|kept", "ButtonOK.Caption|Gut|moved FMain/BtnOK.Caption 1.00 Gut",
      "BtnSave.Caption|Speichern|kept", "Lbl.Text|Fassung|moved FAbout/Lbl.Text 1.00 Fassung"},
     {.kept = 2, .moved = 2}},
    {"DroppedItemsThatDisagreeDoNotMove",
     Section("FMain", {"A.\x01=Open", "B.\x01=Open", "C.\x01=Gone"}),
     Section("FMain", {"A.\x01=Oeffnen", "B.\x01=Offen", "C.\x01=Weg"}),
     Section("FMain", {"A2.\x01=Open", "B2.\x01=Open"}),
     // Both are as alike as can be to both; the first is offered, not written.
     {"A2.Caption||suggestion FMain/A.Caption 1.00 Oeffnen",
      "B2.Caption||suggestion FMain/A.Caption 1.00 Oeffnen"},
     {.suggestions = 2, .dropped = 3}},
    {"DroppedItemComesBeforeKeptItemOfTheSameSource",
     OldMain + Section("FFile", {"Save.\x01=Save"}),
     OldMainDe + Section("FFile", {"Save.\x01=Sichern"}),
     Section("FMain", {"ButtonSave.\x01=Save", "Extra.\x01=Mail"}) +
         Section("FFile", {"Save.\x01=Save"}),
     {"ButtonSave.Caption|Speichern|moved FMain/BtnSave.Caption 1.00 Speichern",
      // No dropped item has this source: the placed one gives it.
      "Extra.Caption|Post|moved FMain/.Caption 1.00 Post", "Save.Caption|Sichern|kept"},
     {.kept = 1, .moved = 2, .dropped = 1}},
    {"ExactSourceBeatsSimilarOne",
     Section(".ResStrings", {"SDelOne=Delete message", "SDelAll=Delete messages",
                             "SFind=Find message", "SFindAll=&Find Messages"}),
     Section(".ResStrings", {"SDelOne=Nachricht loeschen", "SDelAll=Nachrichten loeschen",
                             "SFind=Nachricht suchen", "SFindAll=Nachrichten &suchen"}),
     Section(".ResStrings", {"SDelete=Delete messages", "SSearch=Find messages"}),
     {"SDelete|Nachrichten loeschen|moved .ResStrings/SDelAll 1.00 Nachrichten loeschen",
      // Equal but for the key marker and case: a better match than one letter off.
      "SSearch||suggestion .ResStrings/SFindAll 1.00 Nachrichten &suchen"},
     {.moved = 1, .suggestions = 1, .dropped = 3}},
    {"SimilarSourcesAreOnlySuggested",
     Section(".ResStrings", {"SCheck=Check for new mail",
                             "SOpen=\xD6"
                             "ffnen",
                             "SQuit=Quit the program"}),
     Section(".ResStrings",
             {"SCheck=Nach neuer Post sehen", "SOpen=Aufmachen", "SQuit=Programm beenden"}),
     Section(".ResStrings", {"SCheckMail=Check for new mails",
                             "SOpenFile=\xF6"
                             "FFNEN",
                             "SHelp=Show help"}),
     {"SCheckMail||suggestion .ResStrings/SCheck 0.95 Nach neuer Post sehen",
      "SOpenFile||suggestion .ResStrings/SOpen 1.00 Aufmachen", "SHelp||none"},
     {.suggestions = 2, .dropped = 3}},
    {"DoubleByteTextIsComparedByCharacter",
     Section(".ResStrings",
             {"SKana=\x83\x41\x83\x43\x83\x45\x83\x47\x83\x49",
              "SOpen=\x82\x6E\x82\x6F\x82\x64\x82\x6D", "SShort=\x83\x41\x83\x43\x83\x45\x83\x47"}),
     Section(".ResStrings", {"SKana=kana", "SOpen=open", "SShort=short"}),
     // One of five characters differs (one byte of ten); full-width letters
     // in the other case; one of four characters differs (one byte of eight).
     Section(".ResStrings", {"SKana2=\x83\x43\x83\x43\x83\x45\x83\x47\x83\x49",
                             "SOpen2=\x82\x8F\x82\x90\x82\x85\x82\x8E",
                             "SShort2=\x83\x41\x83\x43\x83\x45\x83\x45"}),
     {"SKana2||suggestion .ResStrings/SKana 0.80 kana",
      "SOpen2||suggestion .ResStrings/SOpen 1.00 open", "SShort2||none"},
     {.suggestions = 2, .dropped = 3},
     "windows-932"},
};

// The lambda makes the case's name part of the test's name, so names must be unique and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Kinds, TranslationUpdateTest, testing::ValuesIn(UpdateCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TranslationUpdate, MergeMessagesReachTheDocumentsSinkOnce)
{
    TemporaryFolder folder;
    RecordedMessages messages;
    TranslationDocument document(messages);
    const CodePage codePage("windows-1252");
    TranslationUpdate update(codePage);

    update.run(document, folder.write("new.lgb", Header() + Section("FMainWindow", {"B.\x01=OK"})),
               folder.write("old.lgb", Header() + Section("FMain", {"A.\x01=OK"})),
               folder.write("dest.lgb", Header() + Section("FMain", {"A.\x01=Gut", "X.\x01=y"})));

    // The section is reported once and its items `A` and `X` not at all, although three files were
    // read for the update.
    EXPECT_EQ(messages.texts, Strings{"Can not find \"FMain\" in original file"});
    // The fields are section, item, source, translation and key. `Gut` comes from `A` in the old
    // section, because both items have the source `OK`.
    EXPECT_EQ(Rows(document.table()), Strings{"FMainWindow|B.Caption|OK|Gut|B.\x01"});
}

// An old item whose key is gone is reported as the merge reports it, unless
// its translation moved to another row: then it is not lost.
TEST(TranslationUpdate, ItemsWhoseTranslationMovedAreNotReported)
{
    TemporaryFolder folder;
    RecordedMessages messages;
    TranslationDocument document(messages);
    const CodePage codePage("windows-1252");
    TranslationUpdate update(codePage);

    // Each old item stands for one situation: `SOk` has its source again under `SOkay`, `SGone`
    // has no match, `SBlank` has no translation to move, and `SOwn` is in the destination only,
    // with no old source to match by.
    update.run(document,
               folder.write("new.lgb", Header() + Section(".ResStrings", {"SOkay=OK", "SNew=New"})),
               folder.write("old.lgb", Header() + Section(".ResStrings", {"SOk=OK", "SGone=Gone",
                                                                          "SBlank=Blank"})),
               folder.write("dest.lgb", Header() + Section(".ResStrings", {"SOk=Gut", "SGone=Weg",
                                                                           "SBlank=", "SOwn=x"})));

    EXPECT_EQ(update.counts().moved, 1);
    EXPECT_EQ(messages.details, (std::vector<DocumentMessage>{
                                    {"Can not find original item: SGone", ".ResStrings", "SGone"},
                                    {"Can not find original item: SBlank", ".ResStrings", "SBlank"},
                                    {"Can not find original item: SOwn", ".ResStrings", "SOwn"}}));
}

TEST(TranslationUpdate, RejectedFileLeavesTheDocumentAsItWas)
{
    TemporaryFolder folder;
    RecordedMessages messages;
    TranslationDocument document(messages);
    const std::string kept = folder.write("kept.lgb", Header() + Section("F", {"A.\x01=a"}));
    ASSERT_TRUE(document.OpenLgbFile(kept));
    const CodePage codePage("windows-1252");
    TranslationUpdate update(codePage);
    // This lacks the header that the other files get, so it is refused for its content and not for
    // being absent.
    const std::string bad = folder.write("bad.lgb", "not a language file");

    // The bad file takes each of the three places in turn. `document` and `update` are used again
    // in every turn, so a refusal must also leave them fit for another run.
    for (const auto& files :
         std::vector<Strings>{{bad, kept, kept}, {kept, bad, kept}, {kept, kept, bad}}) {
        EXPECT_EQ(update.run(document, files[0], files[1], files[2]), bad);
        EXPECT_EQ(Rows(document.table()), Strings{"F|A.Caption|a|a|A.\x01"});
        // The destination name has to survive as well, or the next save would go to another file.
        EXPECT_EQ(document.FDestFileName(), kept);
    }
}

} // namespace

namespace {

// Random small files with repeated sections, items and source texts, where
// the first-match rules of the merge decide.
std::string RandomBody(std::mt19937& random, bool translated)
{
    // `fmain` beside `FMain`, and names drawn more than once, make it matter which section a
    // lookup takes first.
    static const char* const Sections[] = {"FMain", "fmain", "FAbout", ".ResStrings"};
    static const char* const Components[] = {"A", "B", "Btn", ""};
    // Chosen to give each kind a chance: `Open` and `&Open` differ only in the marker; `Open file`
    // and `OPEN FILES` differ in case and one letter, which is one edit in ten or 0.9 and enough
    // for a suggestion.
    static const char* const Sources[] = {"Open",     "&Open",      "Open file", "Save",
                                          "Save all", "OPEN FILES", "Close",     ""};
    // The empty entry gives items without a translation, which must end up neither kept nor moved.
    static const char* const Translations[] = {"", "Oeffnen", "Sichern", "Zu", "Datei oeffnen"};
    std::string body;
    // One to four sections with zero to four items each. The remainder is taken before the cast,
    // so a large unsigned draw cannot become a negative `int`.
    for (int section = 0, sections = 1 + int(random() % 4); section < sections; ++section) {
        const std::string name = Sections[random() % 4];
        std::string content;
        for (int item = 0, items = int(random() % 5); item < items; ++item) {
            // Keys in `.ResStrings` are plain names such as `SBtn` or just `S`. Elsewhere a
            // component, which may be empty, is followed by a dot and the byte 1 or 2.
            const std::string key =
                name == ".ResStrings"
                    ? std::string("S") + Components[random() % 4]
                    : Components[random() % 4] + std::string(".") + char(1 + random() % 2);
            const char* value = translated ? Translations[random() % 5] : Sources[random() % 8];
            content += key + "=" + value + "\r\n";
        }
        body += RawSection(name, content);
    }
    return body;
}

// What holds for every update: the kinds against a plain merge of the same
// files, the old items behind them, and the counts.
TEST(TranslationUpdate, AgreesWithThePlainMergeOnRandomFiles)
{
    // With a fixed seed the same numbers are drawn on every run, so a round that fails can be
    // looked at again.
    std::mt19937 random(5);
    const CodePage codePage("windows-1252");
    const TextSimilarity compare(codePage);
    Counts total;
    for (int round = 0; round < 300; ++round) {
        TemporaryFolder folder;
        const std::string newOriginal =
            folder.write("new.lgb", Header() + RandomBody(random, false));
        const std::string oldOriginal =
            folder.write("old.lgb", Header() + RandomBody(random, false));
        // The three files are drawn independently. They share keys and texts only because the word
        // lists are so short.
        const std::string oldDestination =
            folder.write("dest.lgb", Header() + RandomBody(random, true));
        RecordedMessages updateMessages;
        TranslationDocument document(updateMessages);
        TranslationUpdate update(codePage);
        ASSERT_EQ(update.run(document, newOriginal, oldOriginal, oldDestination), std::nullopt);
        // The plain merge is the yardstick and gets its own sink. The original is opened first,
        // because the destination's texts are placed into the rows that it makes.
        RecordedMessages mergeMessages;
        TranslationDocument merged(mergeMessages);
        ASSERT_TRUE(merged.OpenOriginalFile(newOriginal));
        ASSERT_TRUE(merged.OpenDestinationFile(oldDestination));
        // The update leaves out some of the merge's notes of items without a
        // row, those whose translation moved; each of them was kept back.
        std::size_t next = 0;
        // Walks both lists at once, with `next` at the first update note not yet met. For merge
        // notes a, b, c and update notes a, c, the b must be an item note in a round that moved
        // something, and `next` ends at 2.
        for (const std::string& text : mergeMessages.texts) {
            if (next < updateMessages.texts.size() && updateMessages.texts[next] == text)
                ++next;
            else
                EXPECT_TRUE(text.starts_with("Can not find original item: ") &&
                            update.counts().moved > 0)
                    << round << text;
        }
        // Falling short here means that the update has a note the merge lacks, or gives its notes
        // in another order.
        EXPECT_EQ(next, updateMessages.texts.size()) << round;
        // Opened only after the loop over `mergeMessages`, since anything this document reports
        // lands in the same sink.
        TranslationDocument oldDocument(mergeMessages);
        ASSERT_TRUE(oldDocument.OpenOriginalFile(oldOriginal));
        // The old source of a row's key, found as the merge finds keys.
        const auto oldSourceOf = [&](int row) -> std::optional<std::string_view> {
            int sectionRow = 0;
            int oldRow = 0;
            // The item search starts from the row that the section search has set, so the two
            // calls cannot be swapped. A miss in either means that the old original lacks the key.
            if (!oldDocument.FindSectionRow(TableSections::of(document.table(), row).name,
                                            sectionRow) ||
                !oldDocument.FindItemRow(document.table().cell(TranslationTable::ItemColumn, row),
                                         sectionRow, oldRow))
                return std::nullopt;
            return oldDocument.table().cell(TranslationTable::SourceColumn, oldRow);
        };

        const TranslationTable& table = document.table();
        Counts counts;
        for (int row = 0; row < table.rowCount(); ++row) {
            SCOPED_TRACE(testing::Message() << "round " << round << ", row " << row);
            const std::string_view source = table.cell(TranslationTable::SourceColumn, row);
            const std::string_view translation =
                table.cell(TranslationTable::TranslationColumn, row);
            // Both documents opened the same new original, so equal row numbers mean the same
            // item.
            const std::string_view mergedTranslation =
                merged.table().cell(TranslationTable::TranslationColumn, row);
            switch (update.kind(row)) {
            case TranslationUpdate::RowKind::Kept:
                ++counts.kept;
                EXPECT_FALSE(translation.empty());
                EXPECT_EQ(translation, mergedTranslation);
                // A key that the old original lacks has no old source. `value_or(source)` lets
                // such a row pass, as there is nothing it could have changed from.
                EXPECT_EQ(oldSourceOf(row).value_or(source), source);
                break;
            case TranslationUpdate::RowKind::SourceChanged:
                ++counts.sourceChanged;
                EXPECT_FALSE(translation.empty());
                EXPECT_EQ(translation, mergedTranslation);
                EXPECT_EQ(update.oldItem(row), table.cell(TranslationTable::ItemColumn, row));
                // Compared byte for byte, unlike the likeness: a key marker that came or went is
                // already a change.
                EXPECT_NE(update.oldSource(row), source);
                EXPECT_EQ(oldSourceOf(row), update.oldSource(row));
                break;
            case TranslationUpdate::RowKind::Moved:
                ++counts.moved;
                // A move may only fill a row that the merge left empty, and only from an identical
                // source.
                EXPECT_TRUE(mergedTranslation.empty());
                EXPECT_EQ(update.oldSource(row), source);
                EXPECT_EQ(translation, update.oldTranslation(row));
                EXPECT_FALSE(translation.empty());
                break;
            case TranslationUpdate::RowKind::Suggestion: {
                ++counts.suggestions;
                // The offer stays out of the table, so a save does not write a text that was
                // merely suggested.
                EXPECT_TRUE(translation.empty());
                EXPECT_FALSE(update.oldTranslation(row).empty());
                std::u16string a;
                std::u16string b;
                compare.normalise(source, a);
                compare.normalise(update.oldSource(row), b);
                // 0.8 is the least likeness asked for. The result is an optional, so the assert
                // has to come before its value is read.
                const auto similarity = TextSimilarity::similarity(a, b, 0.8);
                ASSERT_TRUE(similarity);
                // Both sides are cut to `float`, so the check does not hang on the last bits of a
                // `double`.
                EXPECT_FLOAT_EQ(float(*similarity), float(update.similarity(row)));
                break;
            }
            case TranslationUpdate::RowKind::None:
                EXPECT_TRUE(translation.empty());
                // A translation that the merge had placed would have to show up as kept or as
                // source-changed, never here.
                EXPECT_TRUE(mergedTranslation.empty());
                EXPECT_FALSE(update.hasOldItem(row));
                break;
            }
        }
        // The loop sees only rows of the new file, and a dropped item has none there. This number
        // is therefore taken over, and the comparison below tests the other four.
        counts.dropped = update.counts().dropped;
        EXPECT_EQ(update.counts(), counts) << round;
        // The values go by position and must follow the order of the fields in `Counts`.
        total = {total.kept + counts.kept, total.moved + counts.moved,
                 total.sourceChanged + counts.sourceChanged, total.suggestions + counts.suggestions,
                 total.dropped + counts.dropped};
    }
    // The files are random enough to give every kind.
    EXPECT_GT(total.kept, 0);
    // Without these checks, a change to the seed or the word lists could leave a branch of the
    // switch untried and the test would still pass.
    EXPECT_GT(total.moved, 0);
    EXPECT_GT(total.sourceChanged, 0);
    EXPECT_GT(total.suggestions, 0);
    EXPECT_GT(total.dropped, 0);
}

} // namespace
