// Treats the input as a recovery journal of the document "fuzz.lgb" (the
// name the seed corpus was written with) and checks, besides the sanitizers,
// that
// - the journal counts as damaged exactly when its intact start is shorter
//   than the input;
// - the records read back encode to exactly the intact start;
// - reading that start again gives the same records, undamaged.
#include "JournalCodec.h"
#include "Require.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace {

constexpr std::string_view DocumentName = "fuzz.lgb";

// The journal that the writer makes of `contents`.
std::string Encode(const Journal::Contents& contents)
{
    // Nothing intact: not even the start was.
    if (contents.intactSize == 0)
        return {};
    std::string bytes = Journal::EncodeStart(DocumentName);
    for (const Journal::Record& record : contents.records)
        Journal::EncodeRecord(bytes, record);
    return bytes;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const Journal::Contents contents = Journal::Decode(input, DocumentName);
    Require(contents.intactSize <= input.size());
    Require(contents.damaged == (contents.intactSize < input.size()));
    Require(contents.intactSize > 0 || contents.records.empty());

    const std::string encoded = Encode(contents);
    Require(encoded == input.substr(0, contents.intactSize));

    const Journal::Contents again = Journal::Decode(encoded, DocumentName);
    Require(!again.damaged);
    Require(again.intactSize == encoded.size());
    Require(again.records == contents.records);
    return 0;
}
