/*
 * Moves one table column to and from a plain text file, one line per row. Saving joins the cells
 * with CR LF and hands the finished text to SafeFileWriter; loading reads the whole file before it
 * changes a cell. The file carries no row names, so lines and rows are matched by position alone.
 */
#include "ColumnText.h"

#include "Lang.h"
#include "SafeFileWriter.h"

#include <cstdio>
#include <memory>

namespace ColumnText {

namespace {

// The whole file as one text; throws when it cannot be opened or read.
std::string ReadWholeFile(const std::string& fileName)
{
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(fileName.c_str(), "rb"),
                                                               &std::fclose);
    std::string text;
    char buffer[64 * 1024];
    while (file) {
        const std::size_t got = std::fread(buffer, 1, sizeof buffer, file.get());
        text.append(buffer, got);
        // A short read means the end of the file or an error; ferror below tells which.
        if (got < sizeof buffer)
            break;
    }
    if (!file || std::ferror(file.get())) // a folder opens but cannot be read
        throw Lang::StreamError("Cannot open file " + fileName);
    return text;
}

} // namespace

void SaveColumn(const TranslationTable& table, int column, const std::string& fileName)
{
    // Two extra bytes per row for the line break: cells of 3 and 5 bytes reserve 12.
    std::size_t size = 0;
    for (int row = 0; row < table.rowCount(); ++row)
        size += table.cell(column, row).size() + 2;
    std::string text;
    text.reserve(size);
    for (int row = 0; row < table.rowCount(); ++row) {
        text.append(table.cell(column, row));
        text.append("\r\n");
    }
    SafeFileWriter::ReplaceFile(fileName, text);
}

void LoadColumn(TranslationTable& table, int column, const std::string& fileName)
{
    const std::string text = ReadWholeFile(fileName);
    Lang::LineList lines;
    Lang::SplitLines(text, lines);
    for (int row = 0; row < table.rowCount(); ++row) {
        const auto line = static_cast<std::size_t>(row);
        std::string_view cell;
        // A row past the last line gets an empty cell, but an empty line becomes one space, which
        // keeps the two cases apart.
        if (line < lines.size())
            cell = lines[line].empty() ? std::string_view(" ") : lines[line];
        table.setCell(column, row, cell);
    }
}

} // namespace ColumnText
