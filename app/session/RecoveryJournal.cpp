/*
 * Keeps one document's unsaved changes in a file whose name is derived from the document's name,
 * with a lock file beside it that settles which process may write. A caller takes ownership first;
 * append(), cutBack() and remove() check for it, while exists(), lastWritten() and read() work
 * without it. Changes are converted to Journal records on the way out and back again on the way
 * in, and Journal does the file work itself. The lock is an flock() on an open descriptor, kept in
 * m_lockFile until the object goes.
 */
#include "RecoveryJournal.h"

#include "JournalFile.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <iterator>
#include <optional>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

Journal::Record toRecord(const RecoveryJournal::Change& change)
{
    // The values are matched by position, so their order must follow the fields of
    // Journal::Record. The two booleans share one flags field there.
    return {change.row,
            change.section,
            change.key,
            change.translation,
            (change.sourceChanged ? Journal::SourceChangedFlag : 0) |
                (change.fromMemory ? Journal::FromMemoryFlag : 0),
            change.oldSource};
}

RecoveryJournal::Change toChange(const Journal::Record& record)
{
    // Here oldSource comes before fromMemory, as Change declares them; a swap of fields there must
    // be followed here.
    return {record.row,         record.section,         record.key,
            record.translation, record.sourceChanged(), record.oldSource,
            record.fromMemory()};
}

std::string nativePath(const QString& path)
{
    return QFile::encodeName(path).toStdString();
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
    // Device and inode together identify a file, whatever its name. When the name is gone, stat()
    // fails and the answer is no.
    struct stat opened;
    struct stat named;
    return ::fstat(file, &opened) == 0 && ::stat(path.constData(), &named) == 0 &&
           opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
}

} // namespace

// Hashing turns a path of any length, slashes included, into a fixed name of 32 hex digits. The
// same document name gives the same file in every run, which is how a journal is found again after
// a crash.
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
    // The name is removed while the lock is still held. Closed first, the file could be locked by
    // another process, whose lock file would then be unlinked. The journal itself stays.
    if (!isOwned())
        return;
    ::unlink(QFile::encodeName(lockFilePath()).constData());
    ::close(m_lockFile);
}

QString RecoveryJournal::fileKey(const QString& path)
{
    const QFileInfo file(path);
    const QString canonical = file.canonicalFilePath();
    // canonicalFilePath() is empty for a file that does not exist, such as a destination not yet
    // saved, so the absolute path stands in.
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

QString RecoveryJournal::lockFilePath() const
{
    QString path = m_filePath;
    // Only the ending changes: "ab12.journal" becomes "ab12.lock". The last dot is always that of
    // the ending, even when a folder has dots in its name.
    path.replace(path.lastIndexOf(u'.'), path.size(), QStringLiteral(".lock"));
    return path;
}

bool RecoveryJournal::takeOwnership()
{
    // flock() treats a second open of the file as a rival even within one process, so a repeated
    // call must not get as far as locking.
    if (isOwned())
        return true;
    if (!QDir().mkpath(journalFolder()))
        return false;
    const QByteArray path = QFile::encodeName(lockFilePath());
    for (;;) {
        // O_CLOEXEC keeps a started program from inheriting the descriptor, which would hold the
        // lock after this process has ended.
        const int file = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (file < 0)
            return false;
        if (::flock(file, LOCK_EX | LOCK_NB) != 0) {
            ::close(file);
            return false;
        }
        // Between open() and flock() the former owner may have unlinked the file. The lock then
        // guards a nameless file while another process can create and lock a new one, so the loop
        // opens the name again.
        if (isNamedFile(file, path)) {
            m_lockFile = file;
            return true;
        }
        ::close(file); // its owner let go meanwhile: the name is free again
    }
}

bool RecoveryJournal::isOwnedElsewhere() const
{
    // Without this, the object's own lock would be reported as somebody else's.
    if (isOwned())
        return false;
    const QByteArray path = QFile::encodeName(lockFilePath());
    // No O_CREAT here: asking must leave no file behind, and a missing lock file means nobody
    // holds the journal.
    const int file = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    if (file < 0)
        return false;
    // A shared lock lets two processes ask at once without taking each other for an owner.
    // EWOULDBLOCK sets a held lock apart from other failures of flock().
    const bool held =
        ::flock(file, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK && isNamedFile(file, path);
    ::close(file);
    return held;
}

bool RecoveryJournal::failed(const QString& reason)
{
    // Returns false so that append() can record the reason and give up in one statement. A later
    // success does not clear the reason.
    m_error = reason;
    return false;
}

bool RecoveryJournal::append(const std::vector<Change>& changes)
{
    if (!isOwned())
        return failed(tr("the file is open in another window of this program"));
    if (!QDir().mkpath(journalFolder()))
        return failed(tr("%1 cannot be made").arg(journalFolder()));
    std::vector<Journal::Record> records;
    records.reserve(changes.size());
    std::transform(changes.begin(), changes.end(), std::back_inserter(records), toRecord);
    const std::optional<std::string> error =
        Journal::AppendToFile(nativePath(m_filePath), m_documentName.toStdString(), records);
    if (!error)
        return true;
    return failed(
        tr("the recovery journal cannot be written (%1)").arg(QString::fromLocal8Bit(*error)));
}

RecoveryJournal::Contents RecoveryJournal::read() const
{
    const Journal::Contents read =
        Journal::ReadFile(nativePath(m_filePath), m_documentName.toStdString());
    // The flag and size are taken over even when no record could be read; the changes follow in
    // file order.
    Contents contents{{}, read.damaged, qint64(read.intactSize)};
    contents.changes.reserve(read.records.size());
    std::transform(read.records.begin(), read.records.end(), std::back_inserter(contents.changes),
                   toChange);
    return contents;
}

void RecoveryJournal::cutBack(qint64 intactSize)
{
    if (isOwned())
        Journal::CutBackFile(nativePath(m_filePath), std::size_t(intactSize));
}

void RecoveryJournal::remove()
{
    if (isOwned())
        QFile::remove(m_filePath);
}
