/*
 * Writes one table column to a text file and reads it back, matching lines to rows by position.
 * Saving builds the whole text in memory before the file is replaced. Loading reads and splits the
 * whole file before it touches the table.
 */
#include "ColumnText.h"

#include "Lang.h"
#include "SafeFileWriter.h"

#include <memory>
#include <optional>

namespace ColumnText {

namespace {

// The whole file as one text; throws when it cannot be opened or read.
std::string ReadWholeFile(const std::string& fileName, Lang::FileSystem& files)
{
    const std::unique_ptr<Lang::ReadableFile> file = files.openForReading(fileName);
    std::string text(file ? file->size() : 0, '\0');
    const std::optional<std::size_t> got =
        file ? file->read(text.data(), text.size()) : std::nullopt;
    if (!got) // a folder or a missing file, too
        throw Lang::StreamError(
            {QT_TRANSLATE_NOOP("DocumentMessages", "Cannot open file %1"), {fileName}});
    // The read may deliver fewer bytes than size() announced; the rest would stay as NUL
    // characters.
    text.resize(*got);
    return text;
}

} // namespace

void SaveColumn(const TranslationTable& table, int column, const std::string& fileName,
                Lang::FileSystem& files)
{
    // Adds up the exact length first, 2 being the CR LF of each row, so that the text is allocated
    // once.
    std::size_t size = 0;
    for (int row = 0; row < table.rowCount(); ++row)
        size += table.cell(column, row).size() + 2;
    std::string text;
    text.reserve(size);
    for (int row = 0; row < table.rowCount(); ++row) {
        text.append(table.cell(column, row));
        text.append("\r\n");
    }
    SafeFileWriter::ReplaceFile(fileName, text, files);
}

void LoadColumn(TranslationTable& table, int column, const std::string& fileName,
                Lang::FileSystem& files)
{
    const std::string text = ReadWholeFile(fileName, files);
    Lang::LineList lines;
    Lang::SplitLines(text, lines);
    for (int row = 0; row < table.rowCount(); ++row) {
        const auto line = static_cast<std::size_t>(row);
        // Stays empty for rows beyond the last line, which clears them: with 3 lines and 5 rows,
        // the last two rows are emptied.
        std::string_view cell;
        if (line < lines.size())
            cell = lines[line].empty() ? std::string_view(" ") : lines[line];
        table.setCell(column, row, cell);
    }
}

} // namespace ColumnText
