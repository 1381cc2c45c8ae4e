// The bytes of a recovery journal: the magic, a record naming the document
// the journal belongs to, then one record per change, appended as changes are
// made. Every record carries its length and a checksum, so a journal cut short
// or damaged anywhere still gives back every record before the damage.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Journal {

// The flag of a translation that awaits review because its source changed.
constexpr std::uint32_t SourceChangedFlag = 1;
// The flag of a translation that a fuzzy match of the memory filled in.
constexpr std::uint32_t FromMemoryFlag = 2;

struct Record
{
    int row = 0;
    std::string section; // the name of the row's section
    std::string key;     // the row's key
    std::string translation;
    // nullopt in records written before rows could be marked: they end after
    // the translation.
    std::optional<std::uint32_t> flags = 0;
    std::string oldSource; // what a marked row's translation was made for

    bool sourceChanged() const { return flags && (*flags & SourceChangedFlag) != 0; }
    bool fromMemory() const { return flags && (*flags & FromMemoryFlag) != 0; }
    bool operator==(const Record&) const = default;
};

struct Contents
{
    std::vector<Record> records; // in the order they were appended
    // Whether the bytes go on after the intact ones: the records from there on
    // are lost, and nothing appended behind them could be read back.
    bool damaged = false;
    // The length of the intact start, which is where the damage begins: 0
    // when the journal's start is damaged or names another document.
    std::size_t intactSize = 0;
};

// What a new journal of `documentName` starts with.
std::string EncodeStart(std::string_view documentName);
// Appends `record` as the journal holds it.
void EncodeRecord(std::string& out, const Record& record);
// Reads a journal of `documentName` up to its first damage.
Contents Decode(std::string_view bytes, std::string_view documentName);

} // namespace Journal
