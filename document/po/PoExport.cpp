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

bool IsControl(char c)
{
    return static_cast<unsigned char>(c) < 0x20 || c == '\x7f';
}

// gettext takes this byte for the end of a context and refuses it in any
// string, escaped or not.
constexpr char ContextSeparator = '\x04';

bool PoCanHold(std::string_view text)
{
    return text.find(ContextSeparator) == std::string_view::npos;
}

// The C escape sequence of a control byte, or nullptr for one without.
const char* NamedEscapeOf(char c)
{
    switch (c) {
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

// A control byte as a PO string escapes it: by name where C has one, else
// in octal.
void AppendControl(std::string& out, char c)
{
    if (const char* escape = NamedEscapeOf(c)) {
        out += escape;
        return;
    }
    const auto byte = static_cast<unsigned char>(c);
    out += '\\';
    out += char('0' + (byte >> 6));
    out += char('0' + ((byte >> 3) & 7));
    out += char('0' + (byte & 7));
}

void AppendEscaped(std::string& out, std::string_view text)
{
    std::size_t plainStart = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c != '\\' && c != '"' && !IsControl(c))
            continue;
        out.append(text.substr(plainStart, i - plainStart));
        if (IsControl(c)) {
            AppendControl(out, c);
        } else {
            out += '\\';
            out += c;
        }
        plainStart = i + 1;
    }
    out.append(text.substr(plainStart));
}

// A name in a "#:" comment, which ends at the line's end and knows no
// escapes: control bytes are shown as in a string, all else as it is.
void AppendCommentName(std::string& out, std::string_view name)
{
    for (const char c : name) {
        if (IsControl(c))
            AppendControl(out, c);
        else
            out += c;
    }
}

// `keyword "text"`, unwrapped since PO readers join lines anyway; a text of
// several lines, the header, is given one quoted string per line as usual.
void AppendString(std::string& out, std::string_view keyword, std::string_view text)
{
    out += keyword;
    const std::size_t firstEnd = text.find('\n');
    if (firstEnd == std::string_view::npos || firstEnd + 1 == text.size()) {
        out += " \"";
        AppendEscaped(out, text);
        out += "\"\n";
        return;
    }
    out += " \"\"\n";
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t lineEnd = text.find('\n', start);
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
    gmtime_r(&time, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M+0000", &utc);
    return text;
}

std::string HeaderText(const TranslationDocument& document, const CodePageUtf8& converter,
                       const Options& options)
{
    // A header field is raw bytes, and so is a file name; a line break in one
    // would end the PO header line early, and a PO string cannot hold 0x04.
    const auto headerValue = [](std::string text) {
        std::replace_if(text.begin(), text.end(), IsControl, ' ');
        return text;
    };
    const auto field = [&](Lang::HeaderField which) {
        return headerValue(converter.utf8(Lang::ReadHeaderField(document.FDestHeader(), which)));
    };
    const std::string languageField = field(Lang::LanguageField);
    const auto language = HeaderLanguage::Named(QString::fromStdString(languageField));
    const std::string date = FormatTime(options.time);
    const QString fileName = QFile::decodeName(
        std::filesystem::path(document.FOrigFileName()).filename().string().c_str());
    return "Project-Id-Version: " + headerValue(fileName.toStdString()) + "\n" + //
           "POT-Creation-Date: " + date + "\n" +                                 //
           "PO-Revision-Date: " + date + "\n" +                                  //
           "Last-Translator: " + field(Lang::CreatorField) + "\n" +              //
           "Language-Team: " + languageField + "\n" +                            //
           "Language: " +                                                        //
           (language ? QLocale::languageToCode(*language).toStdString() : "") + "\n" +
           "MIME-Version: 1.0\n"
           "Content-Type: text/plain; charset=UTF-8\n"
           "Content-Transfer-Encoding: 8bit\n"
           "X-Generator: " +
           options.generator + "\n";
}

// The cells of one entry's row in UTF-8.
struct EntryTexts
{
    std::string source;
    std::string translation;
};

// Appends the entry, or reports it and leaves it out when a PO file cannot
// hold it.
void AppendEntry(std::string& out, const PoContexts::Entry& entry, const TranslationTable& table,
                 const CodePageUtf8& converter, EntryTexts& texts, MessageSink& messages)
{
    texts.source.clear();
    converter.appendUtf8(texts.source, table.cell(TranslationTable::SourceColumn, entry.row));
    texts.translation.clear();
    converter.appendUtf8(texts.translation,
                         table.cell(TranslationTable::TranslationColumn, entry.row));
    if (!PoCanHold(entry.context) || !PoCanHold(texts.source) || !PoCanHold(texts.translation)) {
        messages.showMessage(DocumentMessage::worded(
            {QT_TRANSLATE_NOOP("DocumentMessages",
                               "Item \"%1\" left out: a PO file cannot hold byte 0x04"),
             {std::string(entry.context)}},
            entry.section, entry.item, entry.row));
        return;
    }
    out += "\n#: ";
    AppendCommentName(out, entry.section);
    out += ':';
    AppendCommentName(out, entry.item);
    out += '\n';
    AppendString(out, "msgctxt", entry.context);
    AppendString(out, "msgid", texts.source);
    AppendString(out, "msgstr", texts.translation);
}

} // namespace

std::string Text(const TranslationDocument& document, const CodePage& codePage,
                 const Options& options, MessageSink& messages)
{
    const CodePageUtf8 converter(codePage);
    const TranslationTable& table = document.table();
    const PoContexts contexts(table, converter);
    std::string out;
    out.reserve(contexts.entries().size() * 160 + 1024);
    AppendString(out, "msgid", "");
    AppendString(out, "msgstr", HeaderText(document, converter, options));
    EntryTexts texts;
    for (const PoContexts::Entry& entry : contexts.entries())
        AppendEntry(out, entry, table, converter, texts, messages);
    return out;
}

void WriteFile(const std::string& fileName, const TranslationDocument& document,
               const CodePage& codePage, const Options& options, MessageSink& messages)
{
    SafeFileWriter::ReplaceFile(fileName, Text(document, codePage, options, messages));
}

} // namespace PoExport
