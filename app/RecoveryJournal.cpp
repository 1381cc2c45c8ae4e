#include "RecoveryJournal.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <unistd.h>

namespace {

constexpr std::string_view Magic = "LGBJRNL1";
constexpr std::uint32_t SourceChangedFlag = 1;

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

std::uint32_t crc32(std::string_view bytes)
{
    static constexpr auto table = makeCrcTable();
    std::uint32_t crc = 0xFFFFFFFFu;
    for (const char byte : bytes)
        crc = table[(crc ^ static_cast<unsigned char>(byte)) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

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

void putRecord(std::string& out, std::string_view payload)
{
    putNumber(out, static_cast<std::uint32_t>(payload.size()));
    putNumber(out, crc32(payload));
    out += payload;
}

// Reads what putNumber and putText wrote; every read is bounds-checked, since
// the file may be cut short or damaged anywhere.
class Reader
{
public:
    explicit Reader(std::string_view bytes) : m_bytes(bytes) {}

    bool atEnd() const { return m_bytes.empty(); }

    std::optional<std::uint32_t> number()
    {
        if (m_bytes.size() < 4)
            return std::nullopt;
        std::uint32_t value = 0;
        for (int i = 0; i < 4; ++i)
            value |= std::uint32_t(static_cast<unsigned char>(m_bytes[i])) << (8 * i);
        m_bytes.remove_prefix(4);
        return value;
    }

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
        return size ? bytes(*size) : std::nullopt;
    }

    // One checked record's payload; nullopt when it is cut short or damaged.
    std::optional<std::string_view> record()
    {
        const auto size = number();
        const auto checksum = number();
        if (!size || !checksum)
            return std::nullopt;
        const auto payload = bytes(*size);
        if (!payload || crc32(*payload) != *checksum)
            return std::nullopt;
        return payload;
    }

private:
    std::string_view m_bytes;
};

std::optional<RecoveryJournal::Change> parseChange(std::string_view payload)
{
    Reader reader(payload);
    const auto row = reader.number();
    const auto section = reader.text();
    const auto key = reader.text();
    const auto translation = reader.text();
    if (!row || !section || !key || !translation || *row > INT32_MAX)
        return std::nullopt;
    RecoveryJournal::Change change{static_cast<int>(*row),
                                   std::string(*section),
                                   std::string(*key),
                                   std::string(*translation),
                                   false,
                                   {}};
    // Records of journals written before the marks existed end here.
    if (reader.atEnd())
        return change;
    const auto flags = reader.number();
    const auto oldSource = reader.text();
    if (!flags || !oldSource || !reader.atEnd())
        return std::nullopt;
    change.sourceChanged = (*flags & SourceChangedFlag) != 0;
    change.oldSource = *oldSource;
    return change;
}

QString journalFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) +
           QStringLiteral("/recovery");
}

} // namespace

RecoveryJournal::RecoveryJournal(const QString& documentName)
    : m_documentName(documentName),
      m_filePath(journalFolder() + u'/' +
                 QString::fromLatin1(
                     QCryptographicHash::hash(documentName.toUtf8(), QCryptographicHash::Sha256)
                         .toHex()
                         .left(32)) +
                 QStringLiteral(".journal"))
{}

bool RecoveryJournal::exists() const
{
    return QFile::exists(m_filePath);
}

bool RecoveryJournal::append(const std::vector<Change>& changes)
{
    if (!QDir().mkpath(journalFolder()))
        return false;
    QFile file(m_filePath);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        return false;
    std::string out;
    if (file.size() == 0) {
        out += Magic;
        putRecord(out, m_documentName.toStdString());
    }
    std::string payload;
    for (const Change& change : changes) {
        payload.clear();
        putNumber(payload, static_cast<std::uint32_t>(change.row));
        putText(payload, change.section);
        putText(payload, change.key);
        putText(payload, change.translation);
        putNumber(payload, change.sourceChanged ? SourceChangedFlag : 0);
        putText(payload, change.oldSource);
        putRecord(out, payload);
    }
    const bool written = file.write(out.data(), qint64(out.size())) == qint64(out.size());
    return file.flush() && written && ::fdatasync(file.handle()) == 0;
}

RecoveryJournal::Contents RecoveryJournal::read() const
{
    Contents contents;
    QFile file(m_filePath);
    if (!file.open(QIODevice::ReadOnly))
        return contents;
    const QByteArray all = file.readAll();
    Reader reader(std::string_view(all.constData(), std::size_t(all.size())));
    const auto magic = reader.bytes(Magic.size());
    const auto name = reader.record();
    // A foreign or unreadable start leaves nothing that could be trusted.
    if (!magic || *magic != Magic || !name || *name != m_documentName.toStdString()) {
        contents.damaged = true;
        return contents;
    }
    while (!reader.atEnd()) {
        const auto payload = reader.record();
        const auto change = payload ? parseChange(*payload) : std::nullopt;
        if (!change) {
            contents.damaged = true;
            break;
        }
        contents.changes.push_back(*change);
    }
    return contents;
}

void RecoveryJournal::remove()
{
    QFile::remove(m_filePath);
}
