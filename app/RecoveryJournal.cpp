/*
 * Keeps changed translations in an append-only file, guarded by a lock file beside it. The file
 * starts with a magic text and a record holding the document name; one record per change follows,
 * each with its size and checksum in front. A writer calls takeOwnership first, because append,
 * cutBack and remove work only for the owner, while read and exists need no lock. After damage,
 * read reports how far the file is intact, and cutBack can shorten it to that size so that new
 * records can be read again.
 */
#include "RecoveryJournal.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <array>
#include <cerrno>
#include <cstdint>
#include <fcntl.h>
#include <optional>
#include <string_view>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr std::string_view Magic = "LGBJRNL1";
constexpr std::uint32_t SourceChangedFlag = 1;

// Builds the lookup table for the reflected CRC-32 polynomial at compile time: each entry is the
// result of pushing one byte value through eight single-bit steps.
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

// The standard CRC-32, starting from all ones and inverted at the end. Empty input gives 0, so a
// record with an empty payload is eight zero bytes.
std::uint32_t crc32(std::string_view bytes)
{
    static constexpr auto table = makeCrcTable();
    std::uint32_t crc = 0xFFFFFFFFu;
    for (const char byte : bytes)
        crc = table[(crc ^ static_cast<unsigned char>(byte)) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

// Writes four bytes, lowest first, whatever the byte order of the machine: 258 becomes 02 01 00
// 00.
void putNumber(std::string& out, std::uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8)
        out += static_cast<char>((value >> shift) & 0xFF);
}

// The length goes in front, so the text may hold zero bytes or line breaks without any escaping.
void putText(std::string& out, std::string_view text)
{
    putNumber(out, static_cast<std::uint32_t>(text.size()));
    out += text;
}

// The checksum covers the payload only, not the size in front of it.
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
    // Keeps a view, not a copy: the buffer must outlive the reader and the views it returns.
    explicit Reader(std::string_view bytes) : m_bytes(bytes) {}

    bool atEnd() const { return m_bytes.empty(); }
    std::size_t remaining() const { return m_bytes.size(); }

    std::optional<std::uint32_t> number()
    {
        if (m_bytes.size() < 4)
            return std::nullopt;
        std::uint32_t value = 0;
        // The step through unsigned char stops a byte of 0x80 or more from being sign-extended
        // over the higher bits.
        for (int i = 0; i < 4; ++i)
            value |= std::uint32_t(static_cast<unsigned char>(m_bytes[i])) << (8 * i);
        m_bytes.remove_prefix(4);
        return value;
    }

    // Takes all the bytes or none; when too few are left, the position does not move.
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
        // A damaged size field mostly ends in one of these two checks: the payload runs past the
        // end, or its checksum does not match.
        if (!payload || crc32(*payload) != *checksum)
            return std::nullopt;
        return payload;
    }

private:
    std::string_view m_bytes;
};

// Takes a checked payload apart in the order append writes it. The field order is the file format,
// so both must change together.
std::optional<RecoveryJournal::Change> parseChange(std::string_view payload)
{
    Reader reader(payload);
    const auto row = reader.number();
    const auto section = reader.text();
    const auto key = reader.text();
    const auto translation = reader.text();
    // A row above INT32_MAX would not fit the int. This also turns down a tail of zero bytes,
    // which passes the checksum as an empty payload but has no row.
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
    // Once anything follows the translation, both fields must be complete and nothing may come
    // after them.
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

// Whether `file` is still the file named `path`: an owner that lets go removes
// the name first, and a lock on a removed file guards nothing.
bool isNamedFile(int file, const QByteArray& path)
{
    // Device and inode together identify a file, so a new file made under the same name is told
    // apart from the opened one.
    struct stat opened;
    struct stat named;
    return ::fstat(file, &opened) == 0 && ::stat(path.constData(), &named) == 0 &&
           opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
}

// A record cut short would hide every record appended after it.
bool cutBackFile(const QString& path, qint64 completeSize)
{
    // At size 0 not even the header is complete, so the file goes away instead of staying behind
    // empty.
    return completeSize == 0 ? QFile::remove(path) : QFile::resize(path, completeSize);
}

} // namespace

// The file name is the first 32 hex digits of the SHA-256 of the document name, so slashes and
// long paths do no harm. The full name is stored in the file, where read compares it.
RecoveryJournal::RecoveryJournal(const QString& documentName)
    : m_documentName(documentName),
      m_filePath(journalFolder() + u'/' +
                 QString::fromLatin1(
                     QCryptographicHash::hash(documentName.toUtf8(), QCryptographicHash::Sha256)
                         .toHex()
                         .left(32)) +
                 QStringLiteral(".journal"))
{}

RecoveryJournal::~RecoveryJournal()
{
    // The name is removed while the lock is still held. Closing first would let another process
    // take the lock and then lose its name to this unlink. The journal itself stays on disk.
    if (!isOwned())
        return;
    ::unlink(QFile::encodeName(lockFilePath()).constData());
    ::close(m_lockFile);
}

// Resolves symbolic links, so that one file reached by two paths gets one key. A file that does
// not exist has no canonical path and falls back to its absolute one.
QString RecoveryJournal::fileKey(const QString& path)
{
    const QFileInfo file(path);
    const QString canonical = file.canonicalFilePath();
    return canonical.isEmpty() ? file.absoluteFilePath() : canonical;
}

bool RecoveryJournal::exists() const
{
    return QFile::exists(m_filePath);
}

QDateTime RecoveryJournal::lastWritten() const
{
    return QFileInfo(m_filePath).lastModified();
}

// Swaps the last extension: "x.journal" gives "x.lock". With the lock on a file of its own, remove
// can delete the journal while ownership lasts.
QString RecoveryJournal::lockFilePath() const
{
    QString path = m_filePath;
    path.replace(path.lastIndexOf(u'.'), path.size(), QStringLiteral(".lock"));
    return path;
}

bool RecoveryJournal::takeOwnership()
{
    if (isOwned())
        return true;
    if (!QDir().mkpath(journalFolder()))
        return false;
    const QByteArray path = QFile::encodeName(lockFilePath());
    // Opening and locking are two steps. If the old owner unlinks the name in between, the lock is
    // on a nameless file, and the loop opens the name again.
    for (;;) {
        // O_CLOEXEC keeps started programs from inheriting the descriptor, which would hold the
        // lock beyond this process.
        const int file = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (file < 0)
            return false;
        if (::flock(file, LOCK_EX | LOCK_NB) != 0) {
            ::close(file);
            return false;
        }
        if (isNamedFile(file, path)) {
            m_lockFile = file;
            return true;
        }
        ::close(file); // its owner let go meanwhile: the name is free again
    }
}

bool RecoveryJournal::isOwnedElsewhere() const
{
    // Needed because the probe below opens the file anew, and flock would report this object's own
    // lock as a conflict.
    if (isOwned())
        return false;
    const QByteArray path = QFile::encodeName(lockFilePath());
    // Opened without O_CREAT, so asking leaves no lock file behind.
    const int file = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    if (file < 0)
        return false;
    // A shared lock is refused while another holds the exclusive one. errno is read before
    // isNamedFile makes further calls that could change it.
    const bool held =
        ::flock(file, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK && isNamedFile(file, path);
    ::close(file);
    return held;
}

bool RecoveryJournal::failed(const QString& reason)
{
    m_error = reason;
    return false;
}

bool RecoveryJournal::append(const std::vector<Change>& changes)
{
    if (!isOwned())
        return failed(QStringLiteral("the file is open in another window of this program"));
    if (!QDir().mkpath(journalFolder()))
        return failed(QStringLiteral("%1 cannot be made").arg(journalFolder()));
    // Unbuffered: nothing of a failed write is left behind to reach the file
    // after it was cut back.
    QFile file(m_filePath);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered))
        return failed(
            QStringLiteral("the recovery journal cannot be written (%1)").arg(file.errorString()));
    // The size before writing is the point to return to when the write or the sync fails.
    const qint64 completeSize = file.size();
    std::string out;
    // A new or empty file gets its header in the same write as the first changes.
    if (completeSize == 0) {
        out += Magic;
        putRecord(out, m_documentName.toStdString());
    }
    std::string payload;
    for (const Change& change : changes) {
        payload.clear();
        // For section "A", key "k", translation "hi" and no old source the payload is 4 + 5 + 5 +
        // 6 + 4 + 4 = 28 bytes, and the record 36.
        putNumber(payload, static_cast<std::uint32_t>(change.row));
        putText(payload, change.section);
        putText(payload, change.key);
        putText(payload, change.translation);
        putNumber(payload, change.sourceChanged ? SourceChangedFlag : 0);
        putText(payload, change.oldSource);
        putRecord(out, payload);
    }
    QString error;
    // A complete write only reaches the system's cache; the sync is what carries it through a
    // power cut. Either failure counts as a failed append.
    if (file.write(out.data(), qint64(out.size())) != qint64(out.size()))
        error = file.errorString();
    else if (::fdatasync(file.handle()) != 0)
        error = qt_error_string(errno);
    if (error.isEmpty())
        return true;
    file.close();
    cutBackFile(m_filePath, completeSize);
    return failed(QStringLiteral("the recovery journal cannot be written (%1)").arg(error));
}

RecoveryJournal::Contents RecoveryJournal::read() const
{
    Contents contents;
    QFile file(m_filePath);
    // A missing journal gives empty contents that are not marked damaged.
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
        // Noted before each record is read, so on damage it holds the offset where the bad record
        // starts: with 100 bytes in all and 40 left, it is 60.
        contents.intactSize = all.size() - qint64(reader.remaining());
        const auto payload = reader.record();
        const auto change = payload ? parseChange(*payload) : std::nullopt;
        if (!change) {
            contents.damaged = true;
            return contents;
        }
        contents.changes.push_back(*change);
    }
    contents.intactSize = all.size();
    return contents;
}

void RecoveryJournal::cutBack(qint64 intactSize)
{
    if (isOwned())
        cutBackFile(m_filePath, intactSize);
}

void RecoveryJournal::remove()
{
    if (isOwned())
        QFile::remove(m_filePath);
}
