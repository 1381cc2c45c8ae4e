/*
 * Reads a PO file with the gettext library and puts its translations into the rows their contexts
 * name. Apply parses the whole file first and returns at a syntax error before any cell changes.
 * It then rebuilds the contexts from the table, picks a decoder for the declared charset and hands
 * the messages to Importer::take, which sets a cell or reports why not. Parse errors arrive
 * through callbacks, which find their record through a thread-local pointer; a fatal one jumps
 * back into ReadCatalog.
 */
#include "PoImport.h"

#include "CodePageUtf8.h"
#include "PoContexts.h"

#include <QStringDecoder>
#include <csetjmp>
#include <cstring>
#include <filesystem>
#include <gettext-po.h>
#include <memory>
#include <unordered_map>

namespace PoImport {

namespace {

// The first error gettext finds while reading a file.
struct ReadErrors
{
    bool found = false;
    std::size_t line = 0;
    std::string text;
    bool fatal = false; // gettext gave up: the file could not be read
    std::jmp_buf* fatalJump = nullptr;
};

// gettext's handlers carry no context of their own.
thread_local ReadErrors* t_readErrors = nullptr;

void Record(int severity, std::size_t line, const char* text)
{
    // ReadCatalog sets the pointer before parsing starts, so it is not null here.
    ReadErrors& errors = *t_readErrors;
    // Warnings do not make a file invalid, and errors after the first are dropped. gettext passes
    // size_t(-1) when it knows no line, which is stored as 0.
    if (severity != PO_SEVERITY_WARNING && !errors.found) {
        errors.found = true;
        errors.line = line == std::size_t(-1) ? 0 : line;
        errors.text = text ? text : "";
    }
    // gettext requires that a fatal error does not return.
    if (severity == PO_SEVERITY_FATAL_ERROR) {
        errors.fatal = true;
        std::longjmp(*errors.fatalJump, 1);
    }
}

void OnError(int severity, po_message_t, const char*, std::size_t line, std::size_t, int,
             const char* text)
{
    Record(severity, line, text);
}

void OnTwoMessageError(int severity, po_message_t, const char*, std::size_t line, std::size_t, int,
                       const char* text, po_message_t, const char*, std::size_t, std::size_t, int,
                       const char*)
{
    // Of the two places gettext names, only the first is kept.
    Record(severity, line, text);
}

const po_xerror_handler ErrorHandler = {OnError, OnTwoMessageError};

// Kept free of objects with destructors, which the jump out of a fatal error
// would skip.
po_file_t ReadCatalog(const char* fileName, ReadErrors& errors)
{
    // The jump buffer lives in this frame, so fatalJump may be used only while po_file_read runs.
    // A jump makes setjmp return 1, and the null result follows with errors.fatal already set.
    std::jmp_buf fatalJump;
    errors.fatalJump = &fatalJump;
    t_readErrors = &errors;
    if (setjmp(fatalJump) != 0)
        return nullptr;
    return po_file_read(fileName, &ErrorHandler);
}

using CString = std::unique_ptr<char, decltype(&std::free)>;
using Catalog = std::unique_ptr<struct po_file, decltype(&po_file_free)>;
using MessageIterator =
    std::unique_ptr<struct po_message_iterator, decltype(&po_message_iterator_free)>;

// A PO file declares its charset in the header; UTF-8 needs no conversion.
std::optional<QStringDecoder> CharsetDecoder(po_file_t catalog)
{
    // The header comes as a fresh copy, whatever its declared type says.
    const CString header(const_cast<char*>(po_file_domain_header(catalog, nullptr)), &std::free);
    if (!header)
        return std::nullopt;
    const CString contentType(po_header_field(header.get(), "Content-Type"), &std::free);
    if (!contentType)
        return std::nullopt;
    const char* charset = std::strstr(contentType.get(), "charset=");
    if (!charset)
        return std::nullopt;
    // Skips the 8 characters of "charset=" and takes the rest of the field: "text/plain;
    // charset=iso-8859-2" gives "ISO-8859-2".
    const QByteArray name = QByteArray(charset + 8).trimmed().toUpper();
    // ASCII is a subset of UTF-8, and "CHARSET" is the placeholder of a PO template that was not
    // filled in.
    if (name == "UTF-8" || name == "UTF8" || name == "ASCII" || name == "CHARSET")
        return std::nullopt;
    QStringDecoder decoder(name.constData(), QStringConverter::Flag::Stateless);
    // With a charset Qt does not know, the texts are used as they stand, as if they were UTF-8.
    if (!decoder.isValid())
        return std::nullopt;
    return decoder;
}

// Holds the state of one import. The member order matters: m_contexts is built with m_converter,
// and the keys of m_rows are views of text that m_contexts keeps. The contexts are fixed before
// the first cell is set.
class Importer
{
public:
    Importer(TranslationTable& table, const CodePage& codePage, MessageSink& messages)
        : m_table(table), m_converter(codePage), m_contexts(table, m_converter),
          m_messages(messages)
    {
        m_rows.reserve(m_contexts.entries().size());
        for (const PoContexts::Entry& entry : m_contexts.entries())
            m_rows.emplace(entry.context, entry.row);
    }

    void take(po_message_t message, Result& result);
    void setCharset(std::optional<QStringDecoder> decoder) { m_charset = std::move(decoder); }

private:
    std::string utf8(const char* text);
    void report(Result& result, const std::string& text);

    TranslationTable& m_table;
    CodePageUtf8 m_converter;
    PoContexts m_contexts;
    std::unordered_map<std::string_view, int> m_rows; // by context
    MessageSink& m_messages;
    std::optional<QStringDecoder> m_charset;
};

std::string Importer::utf8(const char* text)
{
    if (!m_charset)
        return text;
    return QString(m_charset->decode(QByteArrayView(text))).toStdString();
}

void Importer::report(Result& result, const std::string& text)
{
    m_messages.showError(text);
    ++result.reported;
}

void Importer::take(po_message_t message, Result& result)
{
    const char* contextText = po_message_msgctxt(message);
    const std::string context = contextText ? utf8(contextText) : std::string();
    const std::string quoted = "\"" + context + "\"";
    const auto row = m_rows.find(context);
    // A message without msgctxt is refused even if the table has an empty context.
    if (!contextText || row == m_rows.end())
        return report(result, "No item for context " + quoted + " in the original file");
    if (po_message_is_fuzzy(message))
        return report(result, "Fuzzy translation of " + quoted + " not taken");
    // The cell holds code page bytes, so it is converted before the comparison with the UTF-8
    // msgid.
    const std::string source =
        m_converter.utf8(m_table.cell(TranslationTable::SourceColumn, row->second));
    // Unlike the other checks this one does not return, so one message can count as both reported
    // and taken.
    if (source != utf8(po_message_msgid(message)))
        report(result, "Source text of " + quoted + " changed since the export; translation taken");
    const std::string translation = utf8(po_message_msgstr(message));
    if (translation.find_first_of("\r\n") != std::string::npos)
        return report(result, "Translation of " + quoted +
                                  " not taken: a language file line cannot hold a line break");
    // There is no result when the code page lacks a character; the character is then looked up
    // only to name it in the report.
    const std::optional<std::string> bytes = m_converter.bytes(translation);
    if (!bytes) {
        const QString character =
            m_converter.codePage().firstUnencodable(QString::fromStdString(translation));
        return report(result, "Translation of " + quoted + " not taken: code page " +
                                  m_converter.codePage().name().toStdString() + " cannot hold \"" +
                                  character.toStdString() + "\"");
    }
    // The only place that changes the table; each refusal has returned before it.
    m_table.setCell(TranslationTable::TranslationColumn, row->second, *bytes);
    ++result.taken;
}

} // namespace

Result Apply(const std::string& poFile, TranslationTable& table, const CodePage& codePage,
             MessageSink& messages)
{
    // gettext would open a folder and fail reading it.
    std::error_code noFolder;
    // With an error code the check does not throw; it is false for a missing file, which then
    // fails in ReadCatalog.
    if (std::filesystem::is_directory(poFile, noFolder))
        throw Lang::StreamError("Cannot open file " + poFile);
    Result result;
    ReadErrors errors;
    Catalog catalog(ReadCatalog(poFile.c_str(), errors), &po_file_free);
    // A fatal error and a null catalog both mean an unreadable file, not an invalid one.
    if (!catalog || errors.fatal)
        throw Lang::StreamError("Cannot open file " + poFile);
    if (errors.found) {
        result.validPo = false;
        result.errorLine = errors.line;
        result.error = errors.text;
        return result;
    }

    Importer importer(table, codePage, messages);
    importer.setCharset(CharsetDecoder(catalog.get()));
    // The null domain selects gettext's default domain. Declared after the catalog, the iterator
    // is freed before it.
    MessageIterator messagesOfFile(po_message_iterator(catalog.get(), nullptr),
                                   &po_message_iterator_free);
    while (const po_message_t message = po_next_message(messagesOfFile.get())) {
        // The header and obsolete entries are passed over without a report.
        const bool header = !po_message_msgctxt(message) && *po_message_msgid(message) == '\0';
        if (!header && !po_message_is_obsolete(message))
            importer.take(message, result);
        // po_file_free leaves contexts allocated (gettext 0.21); a context
        // replaced is freed.
        po_message_set_msgctxt(message, nullptr);
    }
    return result;
}

} // namespace PoImport
