/*
 * Loads a journal in one go and extends it by whole batches of records. An append puts its records
 * into one buffer, writes and syncs it, and on failure shortens the file to the size it had
 * before, so a batch is kept or dropped as a whole.
 */
#include "JournalFile.h"

#include "FileDescriptor.h"
#include "FileSystem.h"

#include <cerrno>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace Journal {
namespace {

// Call it right after the failed call, before another one can change errno.
std::string systemError()
{
    return std::generic_category().message(errno);
}

// Writes all of `bytes`, resuming after short writes.
bool writeAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        // write() may take only part of the bytes, and a signal may interrupt it before it takes
        // one; both cases go round again.
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

} // namespace

Contents ReadFile(const std::string& path, std::string_view documentName)
{
    const std::unique_ptr<Lang::ReadableFile> file = Lang::RealFileSystem().openForReading(path);
    if (!file)
        return {};
    std::string bytes(file->size(), '\0');
    const std::optional<std::size_t> got = file->read(bytes.data(), bytes.size());
    if (!got)
        return {};
    // Drops the zeros of the buffer that the read did not fill, which Decode would otherwise take
    // for damage.
    bytes.resize(*got);
    return Decode(bytes, documentName);
}

std::optional<std::string> AppendToFile(const std::string& path, std::string_view documentName,
                                        std::span<const Record> records)
{
    const Lang::FileDescriptor file(
        ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666));
    struct stat status;
    if (file.get() < 0 || ::fstat(file.get(), &status) != 0)
        return systemError();
    // Decides whether the start must be written, and is where a failed append is cut back to.
    const auto completeSize = static_cast<std::size_t>(status.st_size);
    std::string out = completeSize == 0 ? EncodeStart(documentName) : std::string();
    for (const Record& record : records)
        EncodeRecord(out, record);
    // Unbuffered: nothing of a failed write is left to reach the file after
    // it was cut back.
    if (writeAll(file.get(), out) && ::fdatasync(file.get()) == 0)
        return std::nullopt;
    // Taken before the cut, whose own system calls may overwrite errno.
    const std::string error = systemError();
    CutBackFile(path, completeSize);
    return error;
}

void CutBackFile(const std::string& path, std::size_t size)
{
    if (size == 0)
        ::unlink(path.c_str());
    else
        ::truncate(path.c_str(), static_cast<off_t>(size));
}

} // namespace Journal
