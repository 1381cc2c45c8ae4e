#include "SafeFileWriter.h"

#include "Lang.h"

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <optional>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace SafeFileWriter {

namespace {

namespace fs = std::filesystem;

[[noreturn]] void CannotCreate(const std::string& fileName)
{
    throw Lang::StreamError("Cannot create file " + fileName);
}

[[noreturn]] void WriteError()
{
    throw Lang::StreamError("Stream write error");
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

// The permission bits of the new file: the old file's, never with setuid or
// setgid, which belong to whoever made the old file so; a new file's default
// when there is none. Refuses a destination that the effective user may not
// write or that is no regular file.
mode_t NewFileMode(const fs::path& target, const std::string& fileName)
{
    struct stat old
    {
    };
    if (::stat(target.c_str(), &old) != 0) {
        if (errno != ENOENT)
            CannotCreate(fileName);
        return 0666 & ~CurrentUmask();
    }
    if (!S_ISREG(old.st_mode) || ::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0)
        CannotCreate(fileName);
    return old.st_mode & 07777 & ~(S_ISUID | S_ISGID);
}

// A short hidden name in `folder`, free of the destination's own name so that
// a destination name of any allowed length still fits.
fs::path RandomTemporaryName(const fs::path& folder)
{
    static std::mt19937_64 random{std::random_device{}()};
    constexpr char Digits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    std::string name = ".lgb-";
    for (int i = 0; i < 10; ++i)
        name += Digits[random() % (sizeof(Digits) - 1)];
    return folder / name;
}

// The new content until it takes the destination's name. Where the file system
// can, it is an unnamed file (O_TMPFILE) that gets a name only once written
// and synced, so that a process killed at any point leaves no name behind.
// Elsewhere it is a hidden temporary file, removed on every other way out.
class NewFile
{
public:
    NewFile(const fs::path& folder, mode_t mode) : m_folder(folder)
    {
#ifdef O_TMPFILE
        m_fd = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
#endif
        if (m_fd < 0) {
            m_name = (folder / ".lgb-XXXXXX").string();
            m_fd = ::mkstemp(m_name.data());
            if (m_fd < 0)
                m_name.clear();
        }
        if (m_fd >= 0)
            ::fchmod(m_fd, mode); // failing, the file stays private to its owner
    }
    ~NewFile()
    {
        if (m_fd >= 0)
            ::close(m_fd);
        if (!m_name.empty())
            ::unlink(m_name.c_str());
    }
    NewFile(const NewFile&) = delete;
    NewFile& operator=(const NewFile&) = delete;

    bool isOpen() const
    {
        return m_fd >= 0;
    }
    int fd() const
    {
        return m_fd;
    }

    // Gives the written and synced file the name `target`.
    bool placeAs(const fs::path& target)
    {
        if ((m_name.empty() && !linkUnnamed()) || ::rename(m_name.c_str(), target.c_str()) != 0)
            return false;
        m_name.clear();
        return true;
    }

private:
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

    fs::path m_folder;
    std::string m_name; // empty while the file has no name
    int m_fd = -1;
};

void SyncFolder(const fs::path& folder)
{
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd); // the rename is done; a folder that cannot sync still holds it
        ::close(fd);
    }
}

} // namespace

void ReplaceFile(const std::string& fileName, std::string_view content)
{
    ReplaceFile(fileName, [content](OutputBuffer& buffer) { buffer.append(content); });
}

void ReplaceFile(const std::string& fileName, const std::function<void(OutputBuffer&)>& compose)
{
    const std::optional<fs::path> target = ResolveLinks(fileName);
    if (!target)
        CannotCreate(fileName);
    const mode_t mode = NewFileMode(*target, fileName);
    const fs::path folder = FolderOf(*target);
    NewFile file(folder, mode);
    if (!file.isOpen())
        CannotCreate(fileName);
    OutputBuffer buffer(file.fd());
    compose(buffer);
    buffer.flush();
    if (::fsync(file.fd()) != 0 || !file.placeAs(*target))
        WriteError();
    SyncFolder(folder);
}

} // namespace SafeFileWriter
