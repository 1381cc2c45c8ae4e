/*
 * Keeps file contents in a map from name to bytes and acts out failures on demand. A reader gets
 * its own copy of the bytes; a writer gathers new bytes apart from the map, and they enter it at
 * commit, which demands a sync after the last completed append. Writers consult the failing step
 * and byte limit at each call, while a reader takes its limit when opened, so a later failAt does
 * not reach it.
 */
#include "MemoryFileSystem.h"

#include <algorithm>
#include <stdexcept>

namespace Lang {

// Reads a copy of the file as it was when opened.
class MemoryFileSystem::Reader : public ReadableFile
{
public:
    Reader(std::string bytes, std::optional<std::size_t> failAfter)
        : m_bytes(std::move(bytes)), m_failAfter(failAfter)
    {}

    std::size_t size() const override { return m_bytes.size(); }

    std::optional<std::size_t> read(char* buffer, std::size_t count) override
    {
        // m_position never passes the size, so the subtraction cannot wrap; at the end `got` is 0,
        // returned as a count and not as a failure.
        const std::size_t got = std::min(count, m_bytes.size() - m_position);
        // A read that would cross the limit copies nothing and leaves the position alone. With a
        // limit of 10, reads of 8 from 25 bytes give 8, then nullopt, since 16 > 10.
        if (m_failAfter && m_position + got > *m_failAfter)
            return std::nullopt;
        std::copy_n(m_bytes.data() + m_position, got, buffer);
        m_position += got;
        return got;
    }

private:
    std::string m_bytes;
    std::optional<std::size_t> m_failAfter;
    std::size_t m_position = 0;
};

class MemoryFileSystem::Writer : public WritableFile
{
public:
    Writer(MemoryFileSystem& files, std::string fileName)
        : m_files(files), m_fileName(std::move(fileName))
    {}

    void append(std::span<const std::string_view> pieces) override
    {
        for (const std::string_view piece : pieces) {
            if (m_files.fails(Step::Write) &&
                m_bytes.size() + piece.size() > m_files.m_afterBytes) {
                // Keeps the part that still fits: with a limit of 5, "abc" then "defg" leaves
                // "abcde" in the writer.
                m_bytes.append(piece.substr(0, m_files.m_afterBytes - m_bytes.size()));
                throw StreamError({QT_TRANSLATE_NOOP("DocumentMessages", "Stream write error")});
            }
            m_bytes.append(piece);
        }
        m_synced = false;
    }

    void sync() override
    {
        if (m_files.fails(Step::Sync))
            throw StreamError({QT_TRANSLATE_NOOP("DocumentMessages", "Stream write error")});
        m_synced = true;
    }

    void commit() override
    {
        // Naming content that may not be on the disk yet would risk the old file.
        if (!m_synced)
            throw std::logic_error("commit before sync");
        if (m_files.fails(Step::Commit))
            throw StreamError({QT_TRANSLATE_NOOP("DocumentMessages", "Stream write error")});
        m_files.m_files[m_fileName] = std::move(m_bytes);
    }

private:
    // Must outlive the writer, which commits into it.
    MemoryFileSystem& m_files;
    std::string m_fileName;
    std::string m_bytes;
    bool m_synced = false;
};

void MemoryFileSystem::failAt(Step step, std::size_t afterBytes)
{
    // Replaces any step set before, so one step fails at a time.
    m_failing = step;
    m_afterBytes = afterBytes;
}

void MemoryFileSystem::setFile(const std::string& fileName, std::string bytes)
{
    m_files[fileName] = std::move(bytes);
}

std::optional<std::string> MemoryFileSystem::file(const std::string& fileName) const
{
    const auto found = m_files.find(fileName);
    // An empty file gives an empty string, an absent one nullopt.
    return found == m_files.end() ? std::nullopt : std::optional(found->second);
}

std::vector<std::string> MemoryFileSystem::fileNames() const
{
    std::vector<std::string> names;
    for (const auto& entry : m_files)
        names.push_back(entry.first);
    return names;
}

bool MemoryFileSystem::isFile(const std::string& fileName)
{
    return m_files.contains(fileName);
}

std::unique_ptr<ReadableFile> MemoryFileSystem::openForReading(const std::string& fileName)
{
    const auto found = m_files.find(fileName);
    if (found == m_files.end() || fails(Step::Open))
        return nullptr;
    return std::make_unique<Reader>(found->second,
                                    fails(Step::Read) ? std::optional(m_afterBytes) : std::nullopt);
}

std::unique_ptr<WritableFile> MemoryFileSystem::createReplacement(const std::string& fileName)
{
    if (fails(Step::Create))
        throw StreamError(
            {QT_TRANSLATE_NOOP("DocumentMessages", "Cannot create file %1"), {fileName}});
    return std::make_unique<Writer>(*this, fileName);
}

} // namespace Lang
