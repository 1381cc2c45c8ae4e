/*
 * Turns journal records into bytes and reads them back. A payload of numbers and length-prefixed
 * texts is framed with its size and checksum, and the frames follow one another behind the magic.
 * Decode walks them with a Reader that takes bytes off the front, and stops at the first frame
 * that fails. Writing and parsing must keep the same order of fields, since the bytes do not name
 * them.
 */
#include "JournalCodec.h"

#include <array>
#include <climits>

namespace Journal {
namespace {

constexpr std::string_view Magic = "LGBJRNL1";

// Entry i is what eight single-bit steps make of the byte i, so that crc32 can take a byte at a
// time. For 128, seven shifts leave 1 and the eighth step gives 0xEDB88320.
constexpr std::array<std::uint32_t, 256> makeCrcTable()
{
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t i = 0; i < 256; ++i) {
        std::uint32_t value = i;
        for (int bit = 0; bit < 8; ++bit)
            value = (value & 1) ? 0xEDB88320u ^ (value >> 1) : value >> 1;
        table[i] = value;
    }
    return table;
}

// The common reflected CRC-32: "123456789" gives 0xCBF43926, and no bytes give 0.
std::uint32_t crc32(std::string_view bytes)
{
    static constexpr auto table = makeCrcTable();
    std::uint32_t crc = 0xFFFFFFFFu;
    for (const char byte : bytes)
        crc = table[(crc ^ static_cast<unsigned char>(byte)) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

// Lowest byte first whatever the machine's own order: 0x0102 is written as 02 01 00 00.
void putNumber(std::string& out, std::uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8)
        out += static_cast<char>((value >> shift) & 0xFF);
}

void putText(std::string& out, std::string_view text)
{
    putNumber(out, static_cast<std::uint32_t>(text.size()));
    out += text;
}

// The checksum covers the payload alone. A payload of 10 bytes takes 18 in the journal.
void putRecord(std::string& out, std::string_view payload)
{
    putNumber(out, static_cast<std::uint32_t>(payload.size()));
    putNumber(out, crc32(payload));
    out += payload;
}

// Reads what putNumber, putText and putRecord wrote; every read is
// bounds-checked, since the bytes may be cut short or damaged anywhere.
class Reader
{
public:
    explicit Reader(std::string_view bytes) : m_bytes(bytes) {}

    bool atEnd() const { return m_bytes.empty(); }
    std::size_t remaining() const { return m_bytes.size(); }

    std::optional<std::uint32_t> number()
    {
        if (m_bytes.size() < 4)
            return std::nullopt;
        std::uint32_t value = 0;
        // Without the cast to unsigned char, a byte from 0x80 up could be sign-extended and set
        // all the higher bits.
        for (int i = 0; i < 4; ++i)
            value |= std::uint32_t(static_cast<unsigned char>(m_bytes[i])) << (8 * i);
        m_bytes.remove_prefix(4);
        return value;
    }

    // The result is a view into the journal's bytes, valid only as long as they are. When too few
    // are left, nothing is consumed.
    std::optional<std::string_view> bytes(std::size_t count)
    {
        if (m_bytes.size() < count)
            return std::nullopt;
        const std::string_view taken = m_bytes.substr(0, count);
        m_bytes.remove_prefix(count);
        return taken;
    }

    std::optional<std::string_view> text()
    {
        const auto size = number();
        // A length of 0 gives an empty text, which is not a failure. If the bytes fall short, the
        // length is already consumed, so the reader can't be used to try again.
        return size ? bytes(*size) : std::nullopt;
    }

    // One checked record's payload; nullopt when it is cut short or damaged.
    std::optional<std::string_view> record()
    {
        const auto size = number();
        const auto checksum = number();
        if (!size || !checksum)
            return std::nullopt;
        // A damaged length that exceeds what is left fails here; one that still fits is left to
        // the checksum to catch.
        const auto payload = bytes(*size);
        if (!payload || crc32(*payload) != *checksum)
            return std::nullopt;
        return payload;
    }

private:
    std::string_view m_bytes;
};

std::optional<Record> parseRecord(std::string_view payload)
{
    Reader reader(payload);
    const auto row = reader.number();
    const auto section = reader.text();
    const auto key = reader.text();
    const auto translation = reader.text();
    // A read that failed may be followed by others that succeed at the wrong place, so all are
    // checked before one is used. A row above INT32_MAX would not fit the record's int.
    if (!row || !section || !key || !translation || *row > INT32_MAX)
        return std::nullopt;
    Record record{static_cast<int>(*row),    std::string(*section), std::string(*key),
                  std::string(*translation), std::nullopt,          {}};
    // Records of journals written before the marks existed end here.
    if (reader.atEnd())
        return record;
    const auto flags = reader.number();
    const auto oldSource = reader.text();
    // Bytes left over after the old source make the record invalid, as do flags without an old
    // source.
    if (!flags || !oldSource || !reader.atEnd())
        return std::nullopt;
    record.flags = *flags;
    record.oldSource = *oldSource;
    return record;
}

} // namespace

std::string EncodeStart(std::string_view documentName)
{
    std::string out(Magic);
    putRecord(out, documentName);
    return out;
}

// Flags of 0 are still written, with the old source. Only nullopt gives the short form that ends
// after the translation, which parseRecord turns back into nullopt.
void EncodeRecord(std::string& out, const Record& record)
{
    std::string payload;
    putNumber(payload, static_cast<std::uint32_t>(record.row));
    putText(payload, record.section);
    putText(payload, record.key);
    putText(payload, record.translation);
    if (record.flags) {
        putNumber(payload, *record.flags);
        putText(payload, record.oldSource);
    }
    putRecord(out, payload);
}

Contents Decode(std::string_view bytes, std::string_view documentName)
{
    Contents contents;
    // Killed before its first write: there was nothing to lose.
    if (bytes.empty())
        return contents;
    Reader reader(bytes);
    const auto magic = reader.bytes(Magic.size());
    const auto name = reader.record();
    // A foreign or unreadable start leaves nothing that could be trusted.
    if (!magic || *magic != Magic || !name || *name != documentName) {
        contents.damaged = true;
        return contents;
    }
    while (!reader.atEnd()) {
        // Noted before the record is read, so on damage it marks the end of the last good one:
        // with a start of 30 bytes and records of 40, damage in the second record leaves 70.
        contents.intactSize = bytes.size() - reader.remaining();
        const auto payload = reader.record();
        const auto record = payload ? parseRecord(*payload) : std::nullopt;
        // A payload whose checksum matches but whose fields do not parse ends the reading too.
        if (!record) {
            contents.damaged = true;
            return contents;
        }
        contents.records.push_back(*record);
    }
    // The loop last noted the size before the final record, or not at all when there are no
    // records.
    contents.intactSize = bytes.size();
    return contents;
}

} // namespace Journal
