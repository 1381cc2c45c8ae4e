/*
 * Builds the text of a UTF-8 PO file from a translation document. The header entry comes first,
 * then one entry for each row that PoContexts lists, in table order. Cells and header fields are
 * converted from the code page before they are escaped and quoted. The text is complete before
 * WriteFile starts to replace the destination, so a failure while composing does not touch it.
 */
#include "PoExport.h"

#include "CodePageUtf8.h"
#include "HeaderLanguage.h"
#include "PoContexts.h"
#include "SafeFileWriter.h"

#include <QFile>
#include <algorithm>
#include <filesystem>

namespace PoExport {

namespace {

// The escape sequence that stands for `c` in a PO string, or nullptr when
// `c` stands for itself.
const char* EscapeOf(char c)
{
    switch (c) {
    case '\\':
        return "\\\\";
    case '"':
        return "\\\"";
    case '\n':
        return "\\n";
    case '\r':
        return "\\r";
    case '\t':
        return "\\t";
    case '\a':
        return "\\a";
    case '\b':
        return "\\b";
    case '\f':
        return "\\f";
    case '\v':
        return "\\v";
    default:
        return nullptr;
    }
}

// Plain runs are copied whole. For a"b the quote at index 1 first appends a, then the escape, and
// sets plainStart to 2; the append after the loop adds b.
void AppendEscaped(std::string& out, std::string_view text)
{
    std::size_t plainStart = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (const char* escape = EscapeOf(text[i])) {
            out.append(text.substr(plainStart, i - plainStart));
            out += escape;
            plainStart = i + 1;
        }
    }
    out.append(text.substr(plainStart));
}

// `keyword "text"`, unwrapped since PO readers join lines anyway; a text of
// several lines, the header, is given one quoted string per line as usual.
void AppendString(std::string& out, std::string_view keyword, std::string_view text)
{
    out += keyword;
    const std::size_t firstEnd = text.find('\n');
    // An empty text, or one whose only line break is its last character, still fits the one-line
    // form.
    if (firstEnd == std::string_view::npos || firstEnd + 1 == text.size()) {
        out += " \"";
        AppendEscaped(out, text);
        out += "\"\n";
        return;
    }
    out += " \"\"\n";
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t lineEnd = text.find('\n', start);
        // The end includes the line break, so its escape stays inside the quotes: lines A and B
        // become "A\n" and "B\n" below an empty first string. A last line without a break ends at
        // the text's size.
        const std::size_t end = lineEnd == std::string_view::npos ? text.size() : lineEnd + 1;
        out += '"';
        AppendEscaped(out, text.substr(start, end - start));
        out += "\"\n";
        start = end;
    }
}

std::string FormatTime(std::time_t time)
{
    std::tm utc{};
    // UTC is needed because the format below has a fixed +0000; time 0 gives "1970-01-01
    // 00:00+0000".
    gmtime_r(&time, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M+0000", &utc);
    return text;
}

std::string HeaderText(const TranslationDocument& document, const CodePageUtf8& converter,
                       const Options& options)
{
    // A header field is raw bytes; a line break in one would end the PO
    // header line early.
    const auto field = [&](Lang::HeaderField which) {
        // Converting first makes the replacement by bytes harmless: in UTF-8 no byte of a longer
        // character equals CR or LF.
        std::string text = converter.utf8(Lang::ReadHeaderField(document.FDestHeader(), which));
        std::replace_if(
            text.begin(), text.end(), [](char c) { return c == '\n' || c == '\r'; }, ' ');
        return text;
    };
    const std::string languageField = field(Lang::LanguageField);
    const auto language = HeaderLanguage::Named(QString::fromStdString(languageField));
    const std::string date = FormatTime(options.time);
    // Only the last part of the path goes into the header. decodeName reads it in the file
    // system's encoding, so that toStdString can give UTF-8.
    const QString fileName = QFile::decodeName(
        std::filesystem::path(document.FOrigFileName()).filename().string().c_str());
    // The line break ending each field is where AppendString later splits the header. An
    // unrecognised language leaves "Language" empty, while "Language-Team" still carries the
    // field's text.
    return "Project-Id-Version: " + fileName.toStdString() + "\n" + //
           "POT-Creation-Date: " + date + "\n" +                    //
           "PO-Revision-Date: " + date + "\n" +                     //
           "Last-Translator: " + field(Lang::CreatorField) + "\n" + //
           "Language-Team: " + languageField + "\n" +               //
           "Language: " +                                           //
           (language ? QLocale::languageToCode(*language).toStdString() : "") + "\n" +
           "MIME-Version: 1.0\n"
           "Content-Type: text/plain; charset=UTF-8\n"
           "Content-Transfer-Encoding: 8bit\n"
           "X-Generator: " +
           options.generator + "\n";
}

void AppendEntry(std::string& out, const PoContexts::Entry& entry, const TranslationTable& table,
                 const CodePageUtf8& converter, std::string& scratch)
{
    // This reference shows section and item unescaped, for the reader; the import finds the row by
    // msgctxt alone.
    out += "\n#: ";
    out += entry.section;
    out += ':';
    out += entry.item;
    out += '\n';
    AppendString(out, "msgctxt", entry.context);
    for (const auto& [column, keyword] :
         {std::pair{TranslationTable::SourceColumn, "msgid"},
          std::pair{TranslationTable::TranslationColumn, "msgstr"}}) {
        // One scratch string serves all cells, so its memory is reused from entry to entry.
        scratch.clear();
        converter.appendUtf8(scratch, table.cell(column, entry.row));
        AppendString(out, keyword, scratch);
    }
}

} // namespace

std::string Text(const TranslationDocument& document, const CodePage& codePage,
                 const Options& options)
{
    const CodePageUtf8 converter(codePage);
    const TranslationTable& table = document.table();
    const PoContexts contexts(table, converter);
    std::string out;
    // Only an estimate: 100 entries reserve 17024 bytes, and a longer text simply grows.
    out.reserve(contexts.entries().size() * 160 + 1024);
    // An empty msgid without a context marks the header; the import skips it by the same test.
    AppendString(out, "msgid", "");
    AppendString(out, "msgstr", HeaderText(document, converter, options));
    std::string scratch;
    for (const PoContexts::Entry& entry : contexts.entries())
        AppendEntry(out, entry, table, converter, scratch);
    return out;
}

void WriteFile(const std::string& fileName, const TranslationDocument& document,
               const CodePage& codePage, const Options& options)
{
    SafeFileWriter::ReplaceFile(fileName, Text(document, codePage, options));
}

} // namespace PoExport
