#include "PoImport.h"

#include "ImportedTargets.h"

#include <QStringDecoder>
#include <cctype>
#include <csetjmp>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <gettext-po.h>
#include <memory>

namespace PoImport {

namespace {

// The first error gettext finds while reading a file.
struct ReadErrors
{
    bool found = false;
    std::size_t line = 0;
    std::string text;
    bool fatal = false;       // gettext gave up: the file could not be read
    bool outOfMemory = false; // gettext could not allocate
    std::jmp_buf* fatalJump = nullptr;
};

// gettext's handlers carry no context of their own.
thread_local ReadErrors* t_readErrors = nullptr;

[[noreturn]] void AbandonRead()
{
    std::longjmp(*t_readErrors->fatalJump, 1);
}

void Record(int severity, std::size_t line, const char* text)
{
    ReadErrors& errors = *t_readErrors;
    if (severity != PO_SEVERITY_WARNING && !errors.found) {
        errors.found = true;
        errors.line = line == std::size_t(-1) ? 0 : line;
        errors.text = text ? text : "";
    }
    // gettext requires that a fatal error does not return.
    if (severity == PO_SEVERITY_FATAL_ERROR) {
        errors.fatal = true;
        AbandonRead();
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
    Record(severity, line, text);
}

const po_xerror_handler ErrorHandler = {OnError, OnTwoMessageError};

// Kept free of objects with destructors, which the jump out of a fatal error
// would skip.
po_file_t ReadCatalog(const char* fileName, ReadErrors& errors)
{
    std::jmp_buf fatalJump;
    errors.fatalJump = &fatalJump;
    t_readErrors = &errors;
    po_file_t catalog = nullptr;
    if (setjmp(fatalJump) == 0)
        catalog = po_file_read(fileName, &ErrorHandler);
    errors.fatalJump = nullptr;
    return catalog;
}

} // namespace
} // namespace PoImport

// Replaces gettext's own handler of a failed allocation, which prints "memory
// exhausted" and ends the process, window and unsaved work included. A read
// is abandoned as after a fatal error and reported as running out of memory.
extern "C" [[noreturn]] void libgettextpo_xalloc_die()
{
    using namespace PoImport;
    if (!t_readErrors || !t_readErrors->fatalJump)
        std::abort(); // a small allocation outside a read: nothing to go back to
    t_readErrors->outOfMemory = true;
    AbandonRead();
}

namespace PoImport {
namespace {

using CString = std::unique_ptr<char, decltype(&std::free)>;
using MessageIterator =
    std::unique_ptr<struct po_message_iterator, decltype(&po_message_iterator_free)>;

void FreeCatalog(po_file_t catalog)
{
    // po_file_free leaves contexts allocated (gettext 0.21); a context
    // replaced is freed.
    for (const char* const* domain = po_file_domains(catalog); *domain; ++domain) {
        MessageIterator messages(po_message_iterator(catalog, *domain), &po_message_iterator_free);
        while (const po_message_t message = po_next_message(messages.get()))
            po_message_set_msgctxt(message, nullptr);
    }
    po_file_free(catalog);
}

using Catalog = std::unique_ptr<struct po_file, decltype(&FreeCatalog)>;

// The charset a PO file's header declares, or nullopt for UTF-8, ASCII and
// the placeholder of a template, which all read as UTF-8.
std::optional<QByteArray> DeclaredCharset(po_file_t catalog)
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
    const QByteArray name = QByteArray(charset + 8).trimmed();
    const QByteArray upper = name.toUpper();
    if (upper == "UTF-8" || upper == "UTF8" || upper == "ASCII" || upper == "CHARSET")
        return std::nullopt;
    return name;
}

bool IsKnownCharset(const QByteArray& charset)
{
    return QStringDecoder(charset.constData()).isValid();
}

// In some charsets that gettext accepts, the second byte of a character may
// be a "\" or a digit; a reader of bytes steps over it after a first byte.
enum class TrailBytes
{
    NeverAscii,
    AfterHighByte,     // BIG5, GBK, GB18030, JOHAB: any byte from 0x81 leads
    AfterShiftJisLead, // 0x81 to 0x9F and 0xE0 up lead; 0xA1 to 0xDF stand alone
};

TrailBytes TrailBytesOf(const QByteArray& charset)
{
    const QByteArray upper = charset.toUpper();
    if (upper == "SHIFT_JIS" || upper == "SJIS" || upper == "CP932")
        return TrailBytes::AfterShiftJisLead;
    for (const char* name :
         {"BIG5", "BIG5-HKSCS", "GBK", "GB18030", "JOHAB", "CP936", "CP949", "CP950"}) {
        if (upper == name)
            return TrailBytes::AfterHighByte;
    }
    return TrailBytes::NeverAscii;
}

bool LeadsPair(unsigned char byte, TrailBytes trailBytes)
{
    switch (trailBytes) {
    case TrailBytes::NeverAscii:
        return false;
    case TrailBytes::AfterHighByte:
        return byte >= 0x81;
    case TrailBytes::AfterShiftJisLead:
        return (byte >= 0x81 && byte <= 0x9f) || byte >= 0xe0;
    }
    return false;
}

unsigned HexDigitValue(char c)
{
    return unsigned(std::isdigit(uchar(c)) ? c - '0' : std::tolower(uchar(c)) - 'a' + 10);
}

bool IsOctalDigit(char c)
{
    return c >= '0' && c <= '7';
}

// The byte that the escape sequence after the "\" at `line[at]` stands for,
// as gettext reads it: up to three octal digits, or "x" and any hex digits,
// cut to a byte; -1 for any other escape. `at` moves to its last character.
int EscapedByte(std::string_view line, std::size_t& at)
{
    unsigned value = 0;
    if (at + 1 < line.size() && IsOctalDigit(line[at + 1])) {
        for (int digits = 0; digits < 3 && at + 1 < line.size() && IsOctalDigit(line[at + 1]);
             ++digits)
            value = value * 8 + unsigned(line[++at] - '0');
        return int(value & 0xff);
    }
    if (at + 2 < line.size() && line[at + 1] == 'x' && std::isxdigit(uchar(line[at + 2]))) {
        ++at;
        while (at + 1 < line.size() && std::isxdigit(uchar(line[at + 1])))
            value = (value * 16 + HexDigitValue(line[++at])) & 0xff;
        return int(value);
    }
    ++at;
    return -1;
}

bool HoldsNulString(std::string_view line, TrailBytes trailBytes)
{
    bool inString = false;
    for (std::size_t at = 0; at < line.size(); ++at) {
        const char c = line[at];
        if (LeadsPair(uchar(c), trailBytes))
            ++at;
        else if (!inString && c == '#')
            return false; // a comment, to the end of the line
        else if (c == '"')
            inString = !inString;
        else if (inString && (c == '\0' || (c == '\\' && EscapedByte(line, at) == 0)))
            return true;
    }
    return false;
}

// The line of the first string that holds a NUL, raw or escaped, or 0. gettext
// reads such a string only up to the NUL and says nothing; strings do not
// span lines.
std::size_t FirstNulStringLine(const std::string& poFile, TrailBytes trailBytes)
{
    std::ifstream in(poFile, std::ios::binary);
    std::string line;
    for (std::size_t number = 1; std::getline(in, line); ++number) {
        if (HoldsNulString(line, trailBytes))
            return number;
    }
    return 0;
}

class Importer
{
public:
    // The PO file's strings are in `charset`, or else in UTF-8.
    Importer(TranslationTable& table, const CodePage& codePage,
             const std::optional<QByteArray>& charset)
        : m_targets(table, codePage)
    {
        if (charset)
            m_charset.emplace(charset->constData(), QStringConverter::Flag::Stateless);
    }

    void take(po_message_t message);
    ImportedTargets& targets() { return m_targets; }

private:
    std::string utf8(const char* text);

    ImportedTargets m_targets;
    // Made in place: a converter that was moved writes substitutes for
    // what it cannot convert, as a Qt 6.4 fault has it.
    std::optional<QStringDecoder> m_charset;
};

std::string Importer::utf8(const char* text)
{
    if (!m_charset)
        return text;
    return QString(m_charset->decode(QByteArrayView(text))).toStdString();
}

void Importer::take(po_message_t message)
{
    const char* contextText = po_message_msgctxt(message);
    const std::string context = contextText ? utf8(contextText) : std::string();
    const PoContexts::Entry* entry = m_targets.find(context);
    if (!entry)
        return;
    if (po_message_is_fuzzy(message))
        return m_targets.report(
            {QT_TRANSLATE_NOOP("DocumentMessages", "Fuzzy translation of \"%1\" not taken"),
             {context}},
            entry);
    if (po_message_msgid_plural(message))
        return m_targets.report(
            {QT_TRANSLATE_NOOP("DocumentMessages",
                               "Translation of \"%1\" not taken: plural forms are not supported"),
             {context}},
            entry);
    m_targets.take(*entry, utf8(po_message_msgid(message)), utf8(po_message_msgstr(message)));
}

Result Invalid(std::size_t line, std::string error)
{
    Result result;
    result.validPo = false;
    result.errorLine = line;
    result.error = std::move(error);
    return result;
}

} // namespace

std::string ErrorText(const std::string& poFile, const Result& result)
{
    const std::string line = result.errorLine ? ":" + std::to_string(result.errorLine) : "";
    return poFile + line + ": " + result.error;
}

Result Apply(const std::string& poFile, TranslationTable& table, const CodePage& codePage,
             MessageSink& messages)
{
    // gettext would fail on a folder and read a device or a FIFO without end.
    std::error_code notRegular;
    if (!std::filesystem::is_regular_file(poFile, notRegular))
        throw Lang::StreamError(
            {QT_TRANSLATE_NOOP("DocumentMessages", "Cannot open file %1"), {poFile}});
    ReadErrors errors;
    Catalog catalog(ReadCatalog(poFile.c_str(), errors), &FreeCatalog);
    if (errors.outOfMemory)
        throw std::bad_alloc();
    if (!catalog || errors.fatal)
        throw Lang::StreamError(
            {QT_TRANSLATE_NOOP("DocumentMessages", "Cannot open file %1"), {poFile}});
    if (errors.found)
        return Invalid(errors.line, errors.text);
    const std::optional<QByteArray> charset = DeclaredCharset(catalog.get());
    if (const std::size_t line =
            FirstNulStringLine(poFile, charset ? TrailBytesOf(*charset) : TrailBytes::NeverAscii))
        return Invalid(line, "NUL byte within string; gettext would cut the string there");

    if (charset && !IsKnownCharset(*charset))
        return Invalid(0, "unknown charset \"" + charset->toStdString() + "\"");

    Importer importer(table, codePage, charset);
    MessageIterator messagesOfFile(po_message_iterator(catalog.get(), nullptr),
                                   &po_message_iterator_free);
    while (const po_message_t message = po_next_message(messagesOfFile.get())) {
        const bool header = !po_message_msgctxt(message) && *po_message_msgid(message) == '\0';
        if (!header && !po_message_is_obsolete(message))
            importer.take(message);
    }
    ImportedTargets& targets = importer.targets();
    targets.commit(messages);
    Result result;
    result.taken = targets.taken();
    result.reported = targets.reported();
    return result;
}

} // namespace PoImport
