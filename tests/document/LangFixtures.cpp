/*
 * Renders a table as strings that a test can compare at once, and lowers the process's file size
 * limit for the lifetime of an object.
 */
#include "LangFixtures.h"

#include <csignal>
#include <stdexcept>

namespace LangFixtures {

std::vector<std::string> Rows(const TranslationTable& table)
{
    std::vector<std::string> rows;
    for (int row = 0; row < table.rowCount(); ++row) {
        std::string text;
        for (int column = 0; column < TranslationTable::ColumnCount; ++column) {
            text.append(table.cell(column, row));
            text.push_back('|');
        }
        // A row with an empty key ends in "|" instead, so the two differ.
        text.append(table.hasRowKey(row) ? std::string(table.rowKey(row)) : "-");
        rows.push_back(text);
    }
    return rows;
}

FileSizeLimit::FileSizeLimit(std::size_t bytes) : m_savedHandler(std::signal(SIGXFSZ, SIG_IGN))
{
    if (::getrlimit(RLIMIT_FSIZE, &m_saved) != 0)
        throw std::runtime_error("cannot read the file size limit");
    // Only the soft limit changes; the kept hard limit lets the destructor raise it again.
    rlimit limited = m_saved;
    limited.rlim_cur = bytes;
    if (::setrlimit(RLIMIT_FSIZE, &limited) != 0)
        throw std::runtime_error("cannot set the file size limit");
}

FileSizeLimit::~FileSizeLimit()
{
    ::setrlimit(RLIMIT_FSIZE, &m_saved);
    std::signal(SIGXFSZ, m_savedHandler);
}

} // namespace LangFixtures
