// Opening an original and a destination together, the destination read on a
// second thread: every outcome equals that of opening one after the other.
#include "LangFixtures.h"
#include "MemoryFileSystem.h"

#include <gtest/gtest.h>
#include <optional>

using namespace LangFixtures;
using Step = Lang::MemoryFileSystem::Step;
using Strings = std::vector<std::string>;

namespace {

// .Nope has no equals sign and causes one message on every load of this original. Btn has no line
// in either destination, so its translation stays empty.
const std::string Original =
    Header() + Section("F", {".A=1", ".Nope", "Btn.\x01=OK"}) + Section("G", {".B=2"});
// Matches .A and .B and misses twice, with item .X and section H, so a full merge gives two
// messages. The last section matches again, which shows that the merge goes on after a miss.
const std::string Destination = Header("Deutsch") + Section("F", {".A=eins", ".X=?"}) +
                                Section("H", {".C=3"}) + Section("G", {".B=zwei"});
// Opened beforehand in some cases. Its own language name and its "en" for .A make it visible
// whether the earlier pair was kept. It causes no message.
const std::string EarlierDestination = Header("Dansk") + Section("F", {".A=en"});
// Reads fail from this byte on: inside the destination, past the whole original.
const std::size_t DestinationReadLimit = Original.size() + 8;

// Two files and the fault to inject while they are opened. The defaults mean no fault, unlimited
// messages and a new document.
struct PairCase
{
    const char* name;
    std::string original;    // the original's bytes; empty: no such file
    std::string destination; // likewise
    std::optional<Step> failing = std::nullopt;
    std::size_t failAfter = 0; // for failing Read
    // The message after this many throws std::bad_alloc. The count covers the whole life of the
    // document, including the opens done for mergedBefore.
    std::size_t allowedMessages = std::numeric_limits<std::size_t>::max();
    bool mergedBefore = false; // a pair is open before
};

void PrintTo(const PairCase& test, std::ostream* out)
{
    *out << test.name;
}

// Everything an open can change or report.
struct Outcome
{
    // The name of the file that was refused. Empty when both opened, and also when an exception
    // ended the call; error tells these two apart.
    std::optional<std::string> rejected;
    std::string error; // what() of the exception thrown, if any
    Strings rows;
    Strings messages;
    std::string destinationName;
    Lang::LangFileHeader destinationHeader{};

    // Defaulted, so a field added later takes part in the comparison by itself. PrintTo has to be
    // extended by hand to show it.
    bool operator==(const Outcome&) const = default;
};

void PrintTo(const Outcome& outcome, std::ostream* out)
{
    *out << "rejected " << outcome.rejected.value_or("none") << ", error \"" << outcome.error
         << "\", destination " << outcome.destinationName << ", rows "
         << testing::PrintToString(outcome.rows) << ", messages "
         << testing::PrintToString(outcome.messages);
}

// Runs one way of opening in a world of its own: new files, recorder and document each time, so
// the two ways cannot influence each other. Whatever happens, refusal, exception or success, the
// state of the document is then read into the Outcome.
template <typename Open> Outcome OpenWith(const PairCase& test, Open open)
{
    Lang::MemoryFileSystem files;
    for (const auto& [name, bytes] : {std::pair{"orig.lgb", test.original},
                                      {"dest.lgb", test.destination},
                                      {"earlier.lgb", EarlierDestination}}) {
        // An empty string means that the file must not exist, so the open fails instead of finding
        // a file of no length.
        if (!bytes.empty())
            files.setFile(name, bytes);
    }
    RecordedMessages messages(test.allowedMessages);
    TranslationDocument document(messages, files);
    if (test.mergedBefore) {
        EXPECT_TRUE(document.OpenOriginalFile("orig.lgb"));
        EXPECT_TRUE(document.OpenDestinationFile("earlier.lgb"));
    }
    // Armed after the earlier pair has been opened, otherwise that preparation would fail instead
    // of the opens under test.
    if (test.failing)
        files.failAt(*test.failing, test.failAfter);

    Outcome outcome;
    try {
        outcome.rejected = open(document);
    } catch (const std::exception& error) {
        // Keeps the text only and goes on, because the rows, names and messages left behind by a
        // failed open are part of what is compared.
        outcome.error = error.what();
    }
    outcome.rows = Rows(document.table());
    outcome.messages = messages.texts;
    outcome.destinationName = document.FDestFileName();
    outcome.destinationHeader = document.FDestHeader();
    return outcome;
}

// The reference. It stops at the first refused file, so a refused destination leaves the new
// original loaded, and the original is named when both are bad.
Outcome OneAfterTheOther(const PairCase& test)
{
    return OpenWith(test, [](TranslationDocument& document) -> std::optional<std::string> {
        if (!document.OpenOriginalFile("orig.lgb"))
            return "orig.lgb";
        if (!document.OpenDestinationFile("dest.lgb"))
            return "dest.lgb";
        return std::nullopt;
    });
}

// The command under test, which already returns the refused name in the form the reference builds
// by hand.
Outcome Together(const PairCase& test)
{
    return OpenWith(test, [](TranslationDocument& document) {
        return document.OpenFilePair("orig.lgb", "dest.lgb");
    });
}

class OpenFilePairTest : public testing::TestWithParam<PairCase>
{
};

// The expected outcome is computed and not written down, so a new case needs only its inputs. That
// both ways do something at all is checked by the test at the end of the file.
TEST_P(OpenFilePairTest, GivesWhatOpeningOneAfterTheOtherGives)
{
    const PairCase& test = GetParam();
    const Outcome expected = OneAfterTheOther(test);
    EXPECT_EQ(Together(test), expected);
}

const std::string NotLangFile = "not a language file";

// The last case allows two messages with a pair open before. The first load of the original uses
// one for .Nope, the earlier merge none and the second load the other, so the report of .X in the
// new merge is the third and throws. With a limit of 0 the first .Nope throws already. New cases
// belong at the end, because the test below picks cases by position.
const PairCase PairCases[] = {
    {"BothOpenWithTheMessagesOfBoth", Original, Destination},
    {"PairOpenBeforeIsReplaced", Original, Destination, {}, 0, SIZE_MAX, true},
    {"MissingOriginal", "", Destination},
    {"OriginalNotALanguageFile", NotLangFile, Destination},
    {"MissingDestination", Original, ""},
    {"DestinationNotALanguageFile", Original, NotLangFile, {}, 0, SIZE_MAX, true},
    {"NeitherCanBeOpened", Original, Destination, Step::Open},
    {"DestinationBodyCannotBeRead", Original, Destination, Step::Read, DestinationReadLimit},
    {"DestinationBodyCannotBeReadAfterAMerge", Original, Destination, Step::Read,
     DestinationReadLimit, SIZE_MAX, true},
    {"NeitherBodyCanBeRead", Original, Destination, Step::Read, Lang::LangFileHeaderSize + 1},
    {"OutOfMemoryInTheOriginalsMessage", Original, Destination, {}, 0, 0},
    {"OutOfMemoryInTheMerge", Original, Destination, {}, 0, 2, true},
};

// One test per entry, named after the case.
INSTANTIATE_TEST_SUITE_P(Files, OpenFilePairTest, testing::ValuesIn(PairCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The comparison above is only as strong as the cases it sees do something.
TEST(OpenFilePairOutcomeTest, CasesCoverEveryKindOfOutcome)
{
    // Positions in PairCases: 0 opens both, 4 lacks the destination, 7 and 8 cannot read its body,
    // without and with an earlier merge, and 11 runs out of memory. Inserting a case before one of
    // them shifts these numbers.
    const Outcome opened = Together(PairCases[0]);
    EXPECT_EQ(opened.rows,
              (Strings{"F|.A|1|eins|.A", "|Btn.Caption|OK||Btn.\x01", "G|.B|2|zwei|.B"}));
    // The message of the original comes first although the destination is read at the same time;
    // the two misses of the merge follow in the order of the destination's lines.
    EXPECT_EQ(opened.messages,
              (Strings{"Invalid lang file item: \r\nIn: \r\nF\r\n.Nope",
                       "Can not find original item: .X", "Can not find \"H\" in original file"}));
    EXPECT_EQ(opened.destinationName, "dest.lgb");
    EXPECT_EQ(Together(PairCases[4]).rejected, "dest.lgb");
    EXPECT_EQ(Together(PairCases[7]).error, "Stream read error");
    // After a failed read the name of the earlier destination must remain, which only a case with
    // an earlier merge can show.
    EXPECT_EQ(Together(PairCases[8]).destinationName, "earlier.lgb");
    EXPECT_EQ(Together(PairCases[11]).error, "std::bad_alloc");
}

} // namespace
