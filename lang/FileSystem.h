// The one way the language library and the document reach files: whole files
// are read through a ReadableFile, and a file's content is replaced through a
// WritableFile that takes the file's name only once it is complete and synced.
// RealFileSystem() is the system's; tests give their own, which can fail at
// any step.
#pragma once

#include "MessageText.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

namespace Lang {

// Raised when a file exists but cannot be opened, created or written. Its
// message is the text shown to the user, e.g. "Cannot open file x.lgb".
class StreamError : public std::runtime_error
{
public:
    explicit StreamError(MessageText wording)
        : std::runtime_error(wording.english()), m_wording(std::move(wording))
    {}

    // For a caller that words it in the user's language.
    const MessageText& wording() const { return m_wording; }

private:
    MessageText m_wording;
};

// A file opened for reading from its start.
class ReadableFile
{
public:
    virtual ~ReadableFile() = default;
    // The size the file had when it was opened.
    virtual std::size_t size() const = 0;
    // Reads up to `count` bytes at the current position into `buffer`; fewer
    // only where the file ends (it may have shrunk since it was opened).
    // nullopt when the system reports a read error.
    virtual std::optional<std::size_t> read(char* buffer, std::size_t count) = 0;
};

// The new content of a file. Until commit() it does not have the file's name:
// a file dropped earlier, or a process killed earlier, leaves the old file as
// it was (and, where the file system makes no unnamed files, a killed process
// a hidden temporary file). Each step throws StreamError("Stream write error").
class WritableFile
{
public:
    virtual ~WritableFile() = default;
    // Appends the pieces in order; the views need to live only for the call.
    virtual void append(std::span<const std::string_view> pieces) = 0;
    void append(std::string_view piece) { append(std::span(&piece, 1)); }
    // Makes the appended content durable.
    virtual void sync() = 0;
    // Gives the synced content the file's name, replacing the old content.
    virtual void commit() = 0;
};

class FileSystem
{
public:
    virtual ~FileSystem() = default;
    // Whether `fileName` names a regular file, through any links.
    virtual bool isFile(const std::string& fileName) = 0;
    // nullptr when `fileName` names no regular file or one that cannot be
    // opened; isFile() tells which.
    virtual std::unique_ptr<ReadableFile> openForReading(const std::string& fileName) = 0;
    // Starts the replacement of `fileName`'s content. Throws
    // StreamError("Cannot create file <fileName>") when the destination is
    // refused or no new file can be made.
    virtual std::unique_ptr<WritableFile> createReplacement(const std::string& fileName) = 0;
};

// The system's files, as POSIX gives them.
FileSystem& RealFileSystem();

} // namespace Lang
