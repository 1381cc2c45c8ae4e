// The recovery journal's bytes: journals already on disk, records of both
// ages, read back; and a journal damaged anywhere gives back exactly the
// records before the damage and where that damage begins.
#include "JournalCodec.h"

#include <cctype>
#include <gtest/gtest.h>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace {

using namespace std::string_literals;
using Journal::Record;

// A journal of "a.lgb" as written to disk: the start, a marked change, and a
// change written before the marks existed, which has neither flags nor an
// old source.
const std::string JournalStart = "LGBJRNL1\x05\x00\x00\x00\xbd\xbeP\xea"
                                 "a.lgb"s;
// The leading "-" is the byte 0x2d, 45, the size of what follows the length and checksum: 4 for
// the number 3, 4+5 for the section, 4+8 for the item, 4+4 for "Post", 4 for the flags and 4+4 for
// "Mail". Literals are split where a letter such as F would be read as part of the hex escape
// before it, and the s suffix keeps the zero bytes, at the first of which a plain C string would
// end.
const std::string MarkedRecord = "-\x00\x00\x00O=\xd9#\x03\x00\x00\x00\x05\x00\x00\x00"
                                 "FMain\x08\x00\x00\x00.Caption\x04\x00\x00\x00Post"
                                 "\x01\x00\x00\x00\x04\x00\x00\x00Mail"s;
// Its 0x1a, 26 bytes, end with the text: 4 for the number, 4+0 for the empty section, 4+4 for
// "SBye" and 4+6 for the last string.
const std::string RecordWithoutFlags = "\x1a\x00\x00\x00\x93Z\x1d\x87\x07\x00\x00\x00"
                                       "\x00\x00\x00\x00\x04\x00\x00\x00SBye"
                                       "\x06\x00\x00\x00Tsch\xfc\xdf"s;

TEST(JournalCodec, ReadsJournalsOnDisk)
{
    const Journal::Contents contents =
        Journal::Decode(JournalStart + MarkedRecord + RecordWithoutFlags, "a.lgb");
    EXPECT_FALSE(contents.damaged);
    // Both forms count as intact, so the older record does not end the good part early.
    EXPECT_EQ(contents.intactSize,
              JournalStart.size() + MarkedRecord.size() + RecordWithoutFlags.size());
    ASSERT_EQ(contents.records.size(), 2u);
    const Record& marked = contents.records[0];
    EXPECT_EQ(marked, (Record{3, "FMain", ".Caption", "Post", 1, "Mail"}));
    EXPECT_TRUE(marked.sourceChanged());
    const Record& older = contents.records[1];
    // Absent flags come back as nullopt, not as 0, so a reader can still tell the two ages apart.
    EXPECT_EQ(older, (Record{7, "", "SBye", "Tsch\xfc\xdf", std::nullopt, ""}));
    EXPECT_FALSE(older.sourceChanged());
}

// Compares with fixed bytes because a round trip would still pass if encoder and decoder changed
// their format together, leaving journals on disk unreadable.
TEST(JournalCodec, WritesWhatIsOnDisk)
{
    std::string written = Journal::EncodeStart("a.lgb");
    Journal::EncodeRecord(written, {3, "FMain", ".Caption", "Post", 1, "Mail"});
    EXPECT_EQ(written, JournalStart + MarkedRecord);
}

// Where each record of a journal starts, and its end.
using Offsets = std::vector<std::size_t>;

// One way to spoil a journal of ThreeRecords and what must survive it.
struct DamageCase
{
    const char* name;
    std::string (*damage)(std::string journal, const Offsets& records);
    // Also the index of that start in the offsets; 3 selects the end of the journal.
    std::size_t recordsLeft; // the damage begins at the start of the next one
    bool startIntact;        // false: no byte is intact, not even the start
    // Not implied by startIntact: an empty journal has no intact start and still is not damaged.
    bool damaged;
};

// Lets GoogleTest show a failing case by its name instead of the bytes of the struct.
void PrintTo(const DamageCase& damageCase, std::ostream* out)
{
    *out << damageCase.name;
}

// The damage cases index the offsets of these records and expect counts up to 3, so adding or
// removing one means adapting them.
const std::vector<Record> ThreeRecords = {
    {0, "FMain", ".Caption", "Post", 0, ""},
    {1, "", "BtnOK.\x01", "&Gut", Journal::SourceChangedFlag, "&OK"},
    {3, ".ResStrings", "SHello", "Hallo\r\nWelt", 0, ""},
};

std::string flipByte(std::string bytes, std::size_t at)
{
    // XOR with a nonzero value changes the byte whatever it was.
    bytes[at] = static_cast<char>(bytes[at] ^ 0x55);
    return bytes;
}

// The start takes 8+4+4+5 = 21 bytes, so offset 12 is the first checksum byte and records[0] - 1
// cuts off the last letter of the name. Damage to the middle record leaves one record, as the
// sound one behind it is not returned either.
const DamageCase DamageCases[] = {
    {"whole", [](std::string j, const Offsets&) { return j; }, 3, true, false},
    {"empty", [](std::string, const Offsets&) { return std::string(); }, 0, false, false},
    {"cut inside the magic", [](std::string j, const Offsets&) { return j.substr(0, 5); }, 0, false,
     true},
    {"cut inside the document's name",
     [](std::string j, const Offsets& records) { return j.substr(0, records[0] - 1); }, 0, false,
     true},
    {"bad checksum of the document's name",
     [](std::string j, const Offsets&) { return flipByte(j, 12); }, 0, false, true},
    {"last record torn", [](std::string j, const Offsets&) { return j.substr(0, j.size() - 3); }, 2,
     true, true},
    {"cut inside the last record's length",
     [](std::string j, const Offsets& records) { return j.substr(0, records[2] + 2); }, 2, true,
     true},
    {"length of the last record changed",
     [](std::string j, const Offsets& records) { return flipByte(j, records[2]); }, 2, true, true},
    {"bad checksum of the middle record",
     [](std::string j, const Offsets& records) { return flipByte(j, records[1] + 4); }, 1, true,
     true},
    {"last byte of the middle record changed",
     [](std::string j, const Offsets& records) { return flipByte(j, records[2] - 1); }, 1, true,
     true},
    {"bytes after the last record", [](std::string j, const Offsets&) { return j + "\0\0\0"s; }, 3,
     true, true},
};

class JournalDamage : public testing::TestWithParam<DamageCase>
{
};

TEST_P(JournalDamage, GivesTheRecordsBeforeTheDamage)
{
    const DamageCase& damageCase = GetParam();
    std::string journal = Journal::EncodeStart("a.lgb");
    Offsets records;
    for (const Record& record : ThreeRecords) {
        // Taken before encoding, which appends to the journal, so it is where this record starts.
        records.push_back(journal.size());
        Journal::EncodeRecord(journal, record);
    }
    // A fourth offset, the end, serves the cases that keep all three records.
    records.push_back(journal.size());
    const std::string damaged = damageCase.damage(journal, records);

    const Journal::Contents contents = Journal::Decode(damaged, "a.lgb");
    const auto left = ThreeRecords.begin() + std::ptrdiff_t(damageCase.recordsLeft);
    EXPECT_EQ(contents.records, std::vector<Record>(ThreeRecords.begin(), left));
    EXPECT_EQ(contents.damaged, damageCase.damaged);
    // With three bytes appended, this is still the size before them.
    EXPECT_EQ(contents.intactSize,
              damageCase.startIntact ? records[damageCase.recordsLeft] : std::size_t(0));
}

INSTANTIATE_TEST_SUITE_P(Cases, JournalDamage, testing::ValuesIn(DamageCases),
                         [](const testing::TestParamInfo<DamageCase>& info) {
                             // Test names may hold only letters, digits and underscores, so "last
                             // record torn" becomes last_record_torn. Case names must stay
                             // distinct after that.
                             std::string name = info.param.name;
                             for (char& c : name) {
                                 if (!std::isalnum(static_cast<unsigned char>(c)))
                                     c = '_';
                             }
                             return name;
                         });

// The journal is well formed, but its name differs from the one asked for, so it is refused from
// its first byte.
TEST(JournalCodec, JournalOfAnotherDocumentGivesNothing)
{
    std::string journal = Journal::EncodeStart("b.lgb");
    Journal::EncodeRecord(journal, ThreeRecords[0]);
    const Journal::Contents contents = Journal::Decode(journal, "a.lgb");
    EXPECT_TRUE(contents.records.empty());
    EXPECT_TRUE(contents.damaged);
    EXPECT_EQ(contents.intactSize, 0u);
}

} // namespace
