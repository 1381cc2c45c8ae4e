#include "PosixFileSystem.h"

#include "FileDescriptor.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <climits>
#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <linux/capability.h>
#include <random>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/uio.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace Lang {

namespace {

namespace fs = std::filesystem;

[[noreturn]] void CannotCreate(const std::string& fileName)
{
    throw StreamError({QT_TRANSLATE_NOOP("DocumentMessages", "Cannot create file %1"), {fileName}});
}

[[noreturn]] void WriteError()
{
    throw StreamError({QT_TRANSLATE_NOOP("DocumentMessages", "Stream write error")});
}

class PosixReadableFile : public ReadableFile
{
public:
    PosixReadableFile(FileDescriptor& fd, std::size_t size) : m_fd(fd.release()), m_size(size) {}

    std::size_t size() const override { return m_size; }

    std::optional<std::size_t> read(char* buffer, std::size_t count) override
    {
        std::size_t done = 0;
        while (done < count) {
            const ssize_t got = ::read(m_fd.get(), buffer + done, count - done);
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0)
                return std::nullopt;
            if (got == 0)
                break;
            done += static_cast<std::size_t>(got);
        }
        return done;
    }

private:
    FileDescriptor m_fd;
    std::size_t m_size;
};

bool IsRegularFile(const std::string& fileName)
{
    std::error_code error;
    return fs::is_regular_file(fileName, error);
}

fs::path FolderOf(const fs::path& file)
{
    return file.has_parent_path() ? file.parent_path() : fs::path(".");
}

// The file that a chain of symbolic links names, whether it exists or not,
// so that the links survive; nullopt for a loop or an unreadable link.
std::optional<fs::path> ResolveLinks(const std::string& fileName)
{
    constexpr int MaxLinks = 40; // as the kernel allows
    fs::path path = fileName;
    for (int links = 0; links <= MaxLinks; ++links) {
        std::error_code error;
        if (!fs::is_symlink(path, error))
            return path;
        const fs::path target = fs::read_symlink(path, error);
        if (error)
            return std::nullopt;
        path = target.is_absolute() ? target : FolderOf(path) / target;
    }
    return std::nullopt;
}

mode_t CurrentUmask()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

// Whether the effective user may override the owner checks on files, as
// root usually may.
bool MayActForAnyOwner()
{
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3]{};
    return ::syscall(SYS_capget, &header, data) == 0 &&
           (data[CAP_TO_INDEX(CAP_FOWNER)].effective & CAP_TO_MASK(CAP_FOWNER)) != 0;
}

// Whether `folder` is sticky, like /tmp, and lets only the owner of `old` (or
// its own owner) rename another file over it: found out here, since the
// rename would fail only once the whole new content is written.
bool StickyFolderKeeps(const fs::path& folder, const struct stat& old)
{
    struct stat status
    {
    };
    const uid_t user = ::geteuid();
    return ::stat(folder.c_str(), &status) == 0 && (status.st_mode & S_ISVTX) != 0 &&
           old.st_uid != user && status.st_uid != user && !MayActForAnyOwner();
}

// The file that the new content replaces, if there is one. Refuses a
// destination that the effective user may not write or replace, or that is no
// regular file.
std::optional<struct stat> ReplacedFile(const fs::path& target, const std::string& fileName)
{
    struct stat old
    {
    };
    if (::stat(target.c_str(), &old) != 0) {
        if (errno != ENOENT)
            CannotCreate(fileName);
        return std::nullopt;
    }
    if (!S_ISREG(old.st_mode) || ::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0)
        CannotCreate(fileName);
    if (StickyFolderKeeps(FolderOf(target), old))
        throw StreamError(
            {QT_TRANSLATE_NOOP("DocumentMessages",
                               "Cannot create file %1: in this folder, only the file's owner may "
                               "replace it"),
             {fileName}});
    return old;
}

// The permission bits of the new file: the old file's, never with setuid or
// setgid, which belong to whoever made the old file so; a new file's default
// when there is none.
mode_t NewFileMode(const std::optional<struct stat>& old)
{
    if (!old)
        return 0666 & ~CurrentUmask();
    return old->st_mode & 07777 & ~(S_ISUID | S_ISGID);
}

// Gives the new file the old one's owner and group where the user may: root
// both, another user the group of which it is a member. Elsewhere the file
// is the user's, as any file the user makes.
void KeepOwnerAndGroup(int fd, const struct stat& old)
{
    [[maybe_unused]] const bool kept = ::fchown(fd, old.st_uid, old.st_gid) == 0 ||
                                       ::fchown(fd, static_cast<uid_t>(-1), old.st_gid) == 0;
}

// The start of the names of our hidden temporary files: the writer's process
// id tells whether one is still being written.
constexpr std::string_view TemporaryPrefix = ".lgb-";

std::string TemporaryStem()
{
    return std::string(TemporaryPrefix) + std::to_string(::getpid()) + "-";
}

// A short hidden name in `folder`, free of the destination's own name so that
// a destination name of any allowed length still fits.
fs::path RandomTemporaryName(const fs::path& folder)
{
    static std::mt19937_64 random{std::random_device{}()};
    constexpr char Digits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    std::string name = TemporaryStem();
    for (int i = 0; i < 10; ++i)
        name += Digits[random() % (sizeof(Digits) - 1)];
    return folder / name;
}

// The process that wrote a hidden temporary file of ours, by its name.
std::optional<pid_t> TemporaryFileWriter(std::string_view name)
{
    if (!name.starts_with(TemporaryPrefix))
        return std::nullopt;
    name.remove_prefix(TemporaryPrefix.size());
    pid_t pid = 0;
    const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), pid);
    if (error != std::errc() || pid <= 0 || end == name.data() + name.size() || *end != '-')
        return std::nullopt;
    return pid;
}

// Removes what writers that were killed left in `folder`: hidden temporary
// files of ours whose process is gone. Where the file system makes no unnamed
// file, a kill at any point of a write leaves one. One that changed in the
// last hour is kept, since its writer may be a process of another machine
// that shares the folder.
void RemoveAbandonedTemporaryFiles(const fs::path& folder)
{
    constexpr std::time_t QuietSeconds = 60 * 60;
    const std::time_t now = std::time(nullptr);
    std::error_code error;
    for (fs::directory_iterator entry(folder, error), end; !error && entry != end;
         entry.increment(error)) {
        const fs::path& path = entry->path();
        const std::optional<pid_t> writer = TemporaryFileWriter(path.filename().native());
        struct stat status
        {
        };
        if (!writer || (::kill(*writer, 0) == 0 || errno != ESRCH) ||
            ::lstat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode) ||
            now - status.st_mtime < QuietSeconds)
            continue;
        ::unlink(path.c_str());
    }
}

void SyncFolder(const fs::path& folder)
{
    const FileDescriptor fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.get() >= 0)
        ::fsync(fd.get()); // the rename is done; a folder that cannot sync still holds it
}

// Writes all of `pieces`, IOV_MAX of them per call, resuming after short writes.
bool WriteAll(int fd, std::span<const std::string_view> pieces)
{
    std::vector<iovec> batch;
    batch.reserve(std::min<std::size_t>(pieces.size(), IOV_MAX));
    while (!pieces.empty()) {
        batch.clear();
        for (; !pieces.empty() && batch.size() < IOV_MAX; pieces = pieces.subspan(1)) {
            if (!pieces.front().empty()) // an empty piece might be taken for a full disk
                batch.push_back({const_cast<char*>(pieces.front().data()), pieces.front().size()});
        }
        std::span<iovec> left(batch);
        while (!left.empty()) {
            const ssize_t written = ::writev(fd, left.data(), static_cast<int>(left.size()));
            if (written < 0 && errno == EINTR)
                continue;
            if (written <= 0)
                return false;
            auto rest = static_cast<std::size_t>(written);
            for (; !left.empty() && rest >= left.front().iov_len; left = left.subspan(1))
                rest -= left.front().iov_len;
            if (!left.empty()) {
                left.front().iov_base = static_cast<char*>(left.front().iov_base) + rest;
                left.front().iov_len -= rest;
            }
        }
    }
    return true;
}

// The new content until it takes the destination's name. Where the file system
// can, it is an unnamed file (O_TMPFILE) that gets a name only once written
// and synced, so that a process killed before then leaves no name behind.
// Elsewhere it is a hidden temporary file named after the writing process,
// removed on every other way out and, after a kill, by a later write.
class PosixWritableFile : public WritableFile
{
public:
    PosixWritableFile(const fs::path& target, const std::optional<struct stat>& replaced)
        : m_target(target), m_folder(FolderOf(target))
    {
        const mode_t mode = NewFileMode(replaced);
#ifdef O_TMPFILE
        m_fd = ::open(m_folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
#endif
        if (m_fd < 0) {
            // Only where unnamed files cannot be made can a killed writer
            // have left one behind.
            RemoveAbandonedTemporaryFiles(m_folder);
            m_name = (m_folder / (TemporaryStem() + "XXXXXX")).string();
            m_fd = ::mkstemp(m_name.data());
            if (m_fd < 0)
                m_name.clear();
        }
        if (m_fd < 0)
            return;
        if (replaced)
            KeepOwnerAndGroup(m_fd, *replaced);
        ::fchmod(m_fd, mode); // failing, the file stays private to its owner
    }
    ~PosixWritableFile() override
    {
        if (m_fd >= 0)
            ::close(m_fd);
        if (!m_name.empty())
            ::unlink(m_name.c_str());
    }
    PosixWritableFile(const PosixWritableFile&) = delete;
    PosixWritableFile& operator=(const PosixWritableFile&) = delete;

    bool isOpen() const
    {
        return m_fd >= 0;
    }

    void append(std::span<const std::string_view> pieces) override
    {
        if (!WriteAll(m_fd, pieces))
            WriteError();
        for (const std::string_view piece : pieces)
            m_written += static_cast<off_t>(piece.size());
        startWriteBack();
    }

    void sync() override
    {
        if (::fsync(m_fd) != 0)
            WriteError();
    }

    void commit() override
    {
        if ((m_name.empty() && !linkUnnamed()) || ::rename(m_name.c_str(), m_target.c_str()) != 0)
            WriteError();
        m_name.clear();
        SyncFolder(m_folder);
    }

private:
    // Starts the disk on what is written so far while more is still coming,
    // so that the closing sync waits for little more than the last piece.
    void startWriteBack()
    {
#ifdef SYNC_FILE_RANGE_WRITE
        if (m_written - m_writeBackFrom < WriteBackStep)
            return;
        // A hint: the closing sync still does the work, and reports any error.
        ::sync_file_range(m_fd, m_writeBackFrom, m_written - m_writeBackFrom,
                          SYNC_FILE_RANGE_WRITE);
        m_writeBackFrom = m_written;
#endif
    }

    // Gives the unnamed file a temporary name, by its /proc link or, without
    // /proc, by its descriptor (which needs a privilege).
    bool linkUnnamed()
    {
        const std::string procLink = "/proc/self/fd/" + std::to_string(m_fd);
        for (int attempt = 0; attempt < 100; ++attempt) {
            const fs::path name = RandomTemporaryName(m_folder);
            if (::linkat(AT_FDCWD, procLink.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) ==
                    0 ||
                (errno == ENOENT &&
                 ::linkat(m_fd, "", AT_FDCWD, name.c_str(), AT_EMPTY_PATH) == 0)) {
                m_name = name.string();
                return true;
            }
            if (errno != EEXIST)
                return false;
        }
        return false;
    }

    fs::path m_target;
    fs::path m_folder;
    std::string m_name; // empty while the file has no name
    int m_fd = -1;
    off_t m_written = 0;
    off_t m_writeBackFrom = 0;
    static constexpr off_t WriteBackStep = 4 * 1024 * 1024;
};

} // namespace

bool PosixFileSystem::isFile(const std::string& fileName)
{
    return IsRegularFile(fileName);
}

std::unique_ptr<ReadableFile> PosixFileSystem::openForReading(const std::string& fileName)
{
    if (!IsRegularFile(fileName)) // a folder would open, but not read
        return nullptr;
    int fd;
    do {
        fd = ::open(fileName.c_str(), O_RDONLY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    FileDescriptor opened(fd);
    struct stat status = {};
    if (fd < 0 || ::fstat(fd, &status) != 0)
        return nullptr;
    return std::make_unique<PosixReadableFile>(opened, static_cast<std::size_t>(status.st_size));
}

std::unique_ptr<WritableFile> PosixFileSystem::createReplacement(const std::string& fileName)
{
    const std::optional<fs::path> target = ResolveLinks(fileName);
    if (!target)
        CannotCreate(fileName);
    auto file = std::make_unique<PosixWritableFile>(*target, ReplacedFile(*target, fileName));
    if (!file->isOpen())
        CannotCreate(fileName);
    return file;
}

FileSystem& RealFileSystem()
{
    static PosixFileSystem files;
    return files;
}

} // namespace Lang
