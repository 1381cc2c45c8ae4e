// What the document and PO tests share beyond the language files and folders
// of the test-support library, which this header brings along.
#pragma once

#include "FileBytes.h"
#include "LangBytes.h"
#include "TemporaryFolder.h"
#include "TranslationDocument.h"

#include <limits>
#include <new>
#include <ostream>
#include <string>
#include <sys/resource.h>
#include <vector>

// Found by argument-dependent lookup, so it lives in the global namespace.
inline void PrintTo(const DocumentMessage& message, std::ostream* out)
{
    *out << '{' << message.text << " | " << message.section << " | " << message.item << " | "
         << message.row << '}';
}

namespace LangFixtures {

// The table as one string per row: columns 0 to 3 and the key, joined by "|";
// a row without a key ends in "|-".
std::vector<std::string> Rows(const TranslationTable& table);

// Records the messages of a load, in order.
class RecordedMessages : public MessageSink
{
public:
    RecordedMessages() = default;
    // Throws std::bad_alloc instead of recording a message past the first
    // `allowed` ones, as a window that runs out of memory while showing one.
    explicit RecordedMessages(std::size_t allowed) : m_allowed(allowed) {}
    void showError(const std::string& text) override
    {
        if (texts.size() == m_allowed)
            throw std::bad_alloc();
        texts.push_back(text);
    }
    void showMessage(const DocumentMessage& message) override
    {
        showError(message.text);
        details.push_back(message);
    }
    std::vector<std::string> texts;
    std::vector<DocumentMessage> details; // of the messages that came with them

private:
    std::size_t m_allowed = std::numeric_limits<std::size_t>::max();
};

// A file size limit for this process while it lives, as a full disk would
// make: writes past it fail instead of raising SIGXFSZ.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(std::size_t bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit m_saved{};
    void (*m_savedHandler)(int);
};

} // namespace LangFixtures
