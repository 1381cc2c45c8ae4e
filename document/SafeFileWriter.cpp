#include "SafeFileWriter.h"

#include "Lang.h"

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace SafeFileWriter {

namespace {

[[noreturn]] void CannotCreate(const std::string& fileName)
{
    throw Lang::StreamError("Cannot create file " + fileName);
}

[[noreturn]] void WriteError()
{
    throw Lang::StreamError("Stream write error");
}

// A symbolic link is replaced through its target, so the link survives.
std::filesystem::path ResolveTarget(const std::string& fileName)
{
    std::error_code error;
    if (std::filesystem::is_symlink(fileName, error)) {
        const std::filesystem::path target = std::filesystem::canonical(fileName, error);
        if (!error)
            return target;
    }
    return fileName;
}

// The temporary file until it is renamed into place; removed on every other
// way out.
class TemporaryFile
{
public:
    explicit TemporaryFile(const std::filesystem::path& destination)
    {
        const std::filesystem::path folder =
            destination.has_parent_path() ? destination.parent_path() : ".";
        m_path = (folder / ("." + destination.filename().string() + ".XXXXXX")).string();
        m_fd = ::mkstemp(m_path.data());
    }
    ~TemporaryFile()
    {
        if (m_fd >= 0)
            ::close(m_fd);
        if (!m_renamed)
            ::unlink(m_path.c_str());
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    bool isOpen() const { return m_fd >= 0; }
    int fd() const { return m_fd; }
    bool closeFile()
    {
        const int fd = m_fd;
        m_fd = -1;
        return ::close(fd) == 0;
    }
    bool renameTo(const std::filesystem::path& destination)
    {
        m_renamed = ::rename(m_path.c_str(), destination.c_str()) == 0;
        return m_renamed;
    }

private:
    std::string m_path;
    int m_fd = -1;
    bool m_renamed = false;
};

bool WriteAll(int fd, std::string_view content)
{
    while (!content.empty()) {
        const ssize_t written = ::write(fd, content.data(), content.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        content.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

mode_t CurrentUmask()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

void SyncFolder(const std::filesystem::path& file)
{
    const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : ".";
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd); // the rename is done; a folder that cannot sync still holds it
        ::close(fd);
    }
}

} // namespace

void ReplaceFile(const std::string& fileName, std::string_view content)
{
    const std::filesystem::path target = ResolveTarget(fileName);
    struct stat old
    {
    };
    mode_t mode = 0666 & ~CurrentUmask();
    const bool exists = ::stat(target.c_str(), &old) == 0;
    if (exists) {
        if (!S_ISREG(old.st_mode) || !(old.st_mode & S_IWUSR))
            CannotCreate(fileName);
        mode = old.st_mode & 07777;
    } else if (errno != ENOENT) {
        CannotCreate(fileName);
    }

    TemporaryFile temporary(target);
    if (!temporary.isOpen())
        CannotCreate(fileName);
    ::fchmod(temporary.fd(), mode); // failing, the file stays private to its owner
    if (!WriteAll(temporary.fd(), content) || ::fsync(temporary.fd()) != 0 ||
        !temporary.closeFile() || !temporary.renameTo(target))
        WriteError();
    SyncFolder(target);
}

} // namespace SafeFileWriter
