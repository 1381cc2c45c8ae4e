#include "MemoryCommands.h"

#include "CodePageOption.h"
#include "DocumentUnits.h"
#include "MemoryFill.h"
#include "MemoryLanguage.h"
#include "OutputEscaper.h"
#include "SafeFileWriter.h"
#include "TableSections.h"
#include "TmxFile.h"
#include "ToolText.h"
#include "TranslationDocument.h"
#include "TranslationMemory.h"
#include "UsageError.h"
#include "ValueOptionParser.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace MemoryCommands {

using ToolText::Translated;

namespace {

constexpr int ExitFailed = 1;
// Returned when ORIGINAL or DESTINATION is rejected as a language file.
constexpr int ExitNotLangFile = 2;
// The work was done, but at least one message was shown on the way.
constexpr int ExitDoneWithMessages = 3;
constexpr int ExitNotTmx = 4;
constexpr int ExitUsage = 64;

constexpr std::string_view ValueOptions[] = {
    "--memory", "--source-lang", "--target-lang", "--min",
    "-o",       "--output",      "--report",      "--codepage"};

// The command line of memory or pretranslate.
struct Options : ValueOptionParser::Words
{
    // Kept beside the values so that checkUsage can refuse an option that the command does not
    // take; -o is stored as --output.
    std::set<std::string> given; // the options named, as "--min" or "--output"
    std::optional<std::string> memory;
    std::optional<std::string> output;
    std::optional<std::string> report;
    // Unset means that the option was not given, and the language file's header is asked instead
    // where there is one.
    std::optional<QString> sourceLanguage;
    std::optional<QString> targetLanguage;
    std::optional<QByteArray> codePage;
    std::optional<int> minimum;
};

// One escaped line each to standard error.
class StderrMessages : public MessageSink
{
public:
    void showError(const std::string& text) override
    {
        const std::string line = OutputEscaper::Escaped(text) + '\n';
        std::fwrite(line.data(), 1, line.size(), stderr);
        // Main reads this count at the end to choose between status 0 and ExitDoneWithMessages.
        ++m_count;
    }
    int count() const { return m_count; }

private:
    int m_count = 0;
};

QString languageOption(std::string_view value)
{
    const std::optional<QString> code =
        MemoryLanguage::normalisedCode(QString::fromUtf8(value.data(), std::ssize(value)));
    if (!code)
        throw UsageError{
            Translated(QT_TRANSLATE_NOOP("lgbtool", "unknown language code %1"), {value})};
    return *code;
}

int minimumOption(std::string_view value)
{
    int minimum = -1;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), minimum);
    // The whole text must be a number: "75%" stops at the percent sign and is refused, as are an
    // empty value, one too large for an int, and 101. Both 0 and 100 are allowed.
    if (error != std::errc() || end != value.data() + value.size() || minimum < 0 || minimum > 100)
        throw UsageError{
            Translated(QT_TRANSLATE_NOOP("lgbtool", "--min needs a number from 0 to 100"))};
    return minimum;
}

void setOption(Options& options, std::string_view name, std::string_view value)
{
    // One spelling for both forms, so that the usage table needs to list --output alone.
    options.given.insert(std::string(name == "-o" ? "--output" : name));
    if (name == "--memory")
        options.memory = value;
    else if (name == "--source-lang")
        options.sourceLanguage = languageOption(value);
    else if (name == "--target-lang")
        options.targetLanguage = languageOption(value);
    else if (name == "--min")
        options.minimum = minimumOption(value);
    else if (name == "-o" || name == "--output")
        options.output = value;
    else if (name == "--report")
        options.report = value;
    else if (const std::optional<QByteArray> codePage = CodePageOption::NameFor(value))
        options.codePage = codePage;
    else
        throw UsageError{
            Translated(QT_TRANSLATE_NOOP("lgbtool", "unknown code page %1 (known: %2)"),
                       {value, CodePageOption::KnownNumbers()})};
}

// What one command accepts: the range of its operand count and the options that belong to it.
struct Usage
{
    std::string_view action;
    std::size_t fewest;
    std::size_t most;
    std::vector<std::string_view> options; // besides --memory
};

const Usage& usageOf(const Options& options)
{
    // Static, because the function returns a reference into this table.
    static const std::vector<Usage> usages = {
        {"add", 2, 2, {"--source-lang", "--target-lang", "--codepage"}},
        {"import", 1, 1, {}},
        {"export", 0, 0, {"--output", "--source-lang", "--target-lang"}},
        {"lookup", 0, 1, {"--source-lang", "--target-lang", "--min"}},
        {"search", 1, SIZE_MAX, {}},
        {"stats", 0, 0, {}},
        {"pretranslate",
         2,
         2,
         {"--output", "--min", "--report", "--source-lang", "--target-lang", "--codepage"}},
    };
    // pretranslate is a command without an action word, so its own name serves as the key into the
    // table.
    const std::string_view action =
        options.command == "pretranslate" ? std::string_view("pretranslate") : options.action;
    const auto usage = std::find_if(usages.begin(), usages.end(),
                                    [&](const Usage& u) { return u.action == action; });
    if (usage == usages.end())
        throw UsageError{
            action.empty()
                ? Translated(QT_TRANSLATE_NOOP("lgbtool",
                                               "memory needs a command: add, import, export, "
                                               "lookup, search or stats"))
                : Translated(QT_TRANSLATE_NOOP("lgbtool", "unknown memory command %1"), {action})};
    return *usage;
}

// The checks run from the operand count to the options and then to what must be present. Later
// code reads the operands and dereferences the optional values without asking again, so a
// requirement dropped here has to be checked there.
void checkUsage(const Options& options)
{
    const Usage& usage = usageOf(options);
    const std::string name =
        options.command == "memory" ? "memory " + options.action : options.command;
    if (options.operands.size() < usage.fewest || options.operands.size() > usage.most)
        throw UsageError{
            Translated(QT_TRANSLATE_NOOP("lgbtool", "wrong number of arguments for %1"), {name})};
    // The set is sorted, so with several wrong options the alphabetically first one is reported,
    // whatever their order on the command line.
    for (const std::string& option : options.given) {
        if (option != "--memory" &&
            std::find(usage.options.begin(), usage.options.end(), option) == usage.options.end())
            throw UsageError{Translated(QT_TRANSLATE_NOOP("lgbtool", "%1 does not belong to %2"),
                                        {option, name})};
    }
    const bool writes = name == "memory export" || name == "pretranslate";
    // An empty output name is treated like a missing one.
    if (writes && (!options.output || options.output->empty()))
        throw UsageError{Translated(QT_TRANSLATE_NOOP("lgbtool", "%1 needs -o OUTPUT"), {name})};
    // lookup has no language file whose header could name the languages, so both must come from
    // the options.
    if (name == "memory lookup" && !(options.sourceLanguage && options.targetLanguage))
        throw UsageError{Translated(
            QT_TRANSLATE_NOOP("lgbtool", "memory lookup needs --source-lang and --target-lang"))};
}

// Tells whether two names lead to one file. The first test also sees through links, but needs
// files that exist; the second compares the tidied absolute paths and so covers an output not yet
// written. For it, out/../a.lgb and a.lgb are the same.
bool sameFile(const std::string& a, const std::string& b)
{
    std::error_code error;
    return std::filesystem::equivalent(a, b, error) ||
           std::filesystem::absolute(a, error).lexically_normal() ==
               std::filesystem::absolute(b, error).lexically_normal();
}

// pretranslate writes over its destination, as a save does, but never over
// the original, and its report over neither.
void checkNothingIsLost(const Options& options)
{
    // Must run after checkUsage, which makes sure of the two operands and the output read below.
    if (options.command != "pretranslate")
        return;
    if (sameFile(*options.output, options.operands[0]))
        throw UsageError{
            Translated(QT_TRANSLATE_NOOP("lgbtool", "OUTPUT would overwrite %1"), {"ORIGINAL"})};
    if (!options.report)
        return;
    // The output is in the list too, since the report and the destination are replaced in one call
    // and would otherwise claim the same file.
    for (const std::string& file : {options.operands[0], options.operands[1], *options.output}) {
        if (sameFile(*options.report, file))
            throw UsageError{Translated(
                QT_TRANSLATE_NOOP("lgbtool", "--report FILE would overwrite %1"), {file})};
    }
}

Options parse(int argc, char** argv)
{
    Options options;
    // std::ref makes setOption fill this object; bind_front would otherwise store a copy of it.
    ValueOptionParser::Parse(argc, argv, ValueOptions, "memory", options,
                             std::bind_front(setOption, std::ref(options)));
    // The usage comes first, because the overwrite check reads operands and output without testing
    // that they are there.
    checkUsage(options);
    checkNothingIsLost(options);
    return options;
}

QString fromNative(const std::string& name)
{
    return QFile::decodeName(name.c_str());
}

// Opens the memory that --memory names, or else the default one. Only the default's folder is
// created here.
std::unique_ptr<TranslationMemory> openMemory(const Options& options, MessageSink& messages)
{
    QString path;
    if (options.memory) {
        path = fromNative(*options.memory);
    } else {
        path = TranslationMemory::defaultPath();
        QDir().mkpath(QFileInfo(path).absolutePath());
    }
    auto memory = std::make_unique<TranslationMemory>(path);
    // A notice from opening is shown as a message, so a command that otherwise succeeds ends with
    // status 3.
    if (!memory->setAsideNotice().isEmpty())
        messages.showError(memory->setAsideNotice().toStdString());
    return memory;
}

void write(const std::string& text)
{
    std::fwrite(text.data(), 1, text.size(), stdout);
}

void appendField(std::string& line, const QString& text)
{
    OutputEscaper::AppendEscaped(line, text.toStdString());
}

// Joins where a unit came from into one field, such as main.lgb|FMain|.Caption. The callers escape
// the result.
std::string origin(const MemoryUnit& unit)
{
    return (unit.originFile + u'|' + unit.originSection + u'|' + unit.originItem).toStdString();
}

// One line for each match: similarity, source, translation and origin, separated by TABs. No
// matches give an empty string, which lookup relies on for its bare empty line.
std::string matchLines(const std::vector<MemoryMatch>& matches)
{
    std::string out;
    for (const MemoryMatch& match : matches) {
        out += std::to_string(match.similarity);
        out += '\t';
        appendField(out, match.unit.source);
        out += '\t';
        appendField(out, match.unit.translation);
        out += '\t';
        OutputEscaper::AppendEscaped(out, origin(match.unit));
        out += '\n';
    }
    return out;
}

int lookup(const Options& options, const TranslationMemory& memory)
{
    // Without --min the memory's own default applies here, while pretranslate falls back to 100.
    const int minimum = options.minimum.value_or(TranslationMemory::DefaultMinimum);
    const auto answer = [&](const QString& text) {
        return matchLines(
            memory.lookup(text, *options.sourceLanguage, *options.targetLanguage, minimum));
    };
    // A text on the command line gets its matches alone, without the empty line that ends an
    // answer below.
    if (!options.operands.empty()) {
        write(answer(QString::fromUtf8(options.operands[0])));
        return 0;
    }
    // One answer per line read, each ended by an empty line, so that a
    // script can ask one question after another of one running lgbtool.
    std::string line;
    while (std::getline(std::cin, line)) {
        // getline removes only the line feed, so a question sent with CR LF would otherwise be
        // looked up with a stray carriage return.
        if (line.ends_with('\r'))
            line.pop_back();
        // A question with two matches gives two lines and an empty one; a question without matches
        // gives just the empty line, so the asker can still tell that the answer is complete.
        write(answer(QString::fromUtf8(line)) + '\n');
        // Standard output is buffered when it is a pipe. Without the flush, a script would wait
        // for an answer that is still held here.
        std::fflush(stdout);
    }
    return 0;
}

int search(const Options& options, const TranslationMemory& memory)
{
    std::string words;
    // Joins the operands with single spaces, so the words foo and bar search for "foo bar" just as
    // one quoted operand does.
    for (const std::string& operand : options.operands)
        words += (words.empty() ? "" : " ") + operand;
    std::string out;
    for (const MemoryUnit& unit : memory.search(QString::fromUtf8(words), 1000)) {
        for (const QString& field :
             {unit.sourceLanguage, unit.targetLanguage, unit.source, unit.translation}) {
            appendField(out, field);
            out += '\t';
        }
        OutputEscaper::AppendEscaped(out, origin(unit));
        out += '\n';
    }
    write(out);
    return 0;
}

int stats(const TranslationMemory& memory)
{
    // Stays empty for a memory without units, and nothing is printed then.
    std::string out;
    for (const LanguagePairCount& pair : memory.languagePairs())
        out += (pair.sourceLanguage + u'\t' + pair.targetLanguage + u'\t' +
                QString::number(pair.units) + u'\n')
                   .toStdString();
    write(out);
    return 0;
}

// The option wins over the header, so it can also correct a header that names another language.
// With neither, the command ends as a usage error; the last two parameters serve only to word it.
QString languageOf(const std::optional<QString>& option, const Lang::LangFileHeader& header,
                   const CodePage& codePage, const char* which, const char* optionName)
{
    if (option)
        return *option;
    if (const std::optional<QString> named = DocumentUnits::headerLanguage(header, codePage))
        return *named;
    throw UsageError{
        Translated(QT_TRANSLATE_NOOP("lgbtool", "the %1's header names no language: give %2"),
                   {which, optionName})};
}

DocumentUnits::Languages languagesOf(const Options& options, const TranslationDocument& document,
                                     const CodePage& codePage)
{
    // Braced values are evaluated from left to right, so when both languages are missing the
    // message speaks of the original.
    return {languageOf(options.sourceLanguage, document.FOrigHeader(), codePage, "original",
                       "--source-lang"),
            languageOf(options.targetLanguage, document.FDestHeader(), codePage, "destination",
                       "--target-lang")};
}

// Opens ORIGINAL and DESTINATION as the window does; says which file is no
// language file when one is not.
bool openPairOrSaySo(TranslationDocument& document, const Options& options, MessageSink& messages)
{
    // Holds the name of the file that was turned down, and nothing when both were opened.
    const auto rejected = document.OpenFilePair(options.operands[0], options.operands[1]);
    if (rejected)
        messages.showError(Translated(
            QT_TRANSLATE_NOOP("lgbtool", "%1 is not a valid language file."), {*rejected}));
    return !rejected;
}

int add(const Options& options, MessageSink& messages)
{
    TranslationDocument document(messages);
    if (!openPairOrSaySo(document, options, messages))
        return ExitNotLangFile;
    const CodePage codePage = CodePageOption::Choose(options.codePage);
    const DocumentUnits::Languages languages = languagesOf(options, document, codePage);
    const std::vector<MemoryUnit> units =
        DocumentUnits::translatedRows(document.table(), codePage, languages,
                                      QFileInfo(fromNative(options.operands[1])).fileName());
    const std::int64_t added = openMemory(options, messages)->add(units);
    std::fprintf(stderr, "%s\n",
                 Translated(QT_TRANSLATE_NOOP("lgbtool", "units: %1, new: %2"),
                            {std::to_string(units.size()), std::to_string(added)})
                     .c_str());
    return 0;
}

// Appends seven columns: row, section, item, similarity, the memory's source and translation, and
// the origin. Rows are counted from 1, so row 0 of the table is printed as 1.
void appendReportLine(std::string& out, const TranslationTable& table, const MemoryFill::Fill& fill)
{
    out += std::to_string(fill.row + 1) + '\t';
    OutputEscaper::AppendEscaped(out, TableSections::of(table, fill.row).name);
    out += '\t';
    OutputEscaper::AppendEscaped(out, table.cell(TranslationTable::ItemColumn, fill.row));
    out += '\t' + std::to_string(fill.match.similarity) + '\t';
    appendField(out, fill.match.unit.source);
    out += '\t';
    appendField(out, fill.match.unit.translation);
    out += '\t';
    OutputEscaper::AppendEscaped(out, origin(fill.match.unit));
    out += '\n';
}

// Writes the fills into the table; the report lists every row filled.
std::string applyFills(TranslationTable& table, const MemoryFill::Result& result)
{
    std::string report;
    for (const MemoryFill::Fill& fill : result.fills) {
        // The cell receives the fill's own translation, whereas the report line shows the
        // translation as the memory's unit holds it.
        table.setCell(TranslationTable::TranslationColumn, fill.row, fill.translation);
        appendReportLine(report, table, fill);
    }
    return report;
}

int pretranslate(const Options& options, MessageSink& messages)
{
    TranslationDocument document(messages);
    if (!openPairOrSaySo(document, options, messages))
        return ExitNotLangFile;
    const CodePage codePage = CodePageOption::Choose(options.codePage);
    const DocumentUnits::Languages languages = languagesOf(options, document, codePage);
    const auto memory = openMemory(options, messages);
    // Without --min, 100 is passed as the lowest similarity.
    const MemoryFill::Result filled = MemoryFill::fill(document.table(), *memory, codePage,
                                                       languages, options.minimum.value_or(100));
    // Has to come before the files are written, because the destination is composed from the table
    // as it stands at that moment.
    const std::string report = applyFills(document.table(), filled);
    std::vector<SafeFileWriter::Replacement> replacements{
        {*options.output, [&document](OutputBuffer& out) { document.ComposeDestination(out); }}};
    if (options.report)
        replacements.push_back(
            {*options.report, [&report](OutputBuffer& out) { out.append(report); }});
    // Destination and report are handed over together rather than written one after the other.
    SafeFileWriter::ReplaceFiles(replacements);
    const std::string summary = Translated(
        QT_TRANSLATE_NOOP("lgbtool", "filled: %1 (100%: %2, below 100%: %3), not held by the code "
                                     "page: %4"),
        {std::to_string(filled.identical + filled.similar), std::to_string(filled.identical),
         std::to_string(filled.similar), std::to_string(filled.unencodable)});
    std::fprintf(stderr, "%s\n", summary.c_str());
    return 0;
}

int run(const Options& options, MessageSink& messages)
{
    // These two commands open the memory themselves, after their language files, so a rejected
    // file ends them before the memory is touched. The actions further down share the one opened
    // below.
    if (options.command == "pretranslate")
        return pretranslate(options, messages);
    if (options.action == "add")
        return add(options, messages);
    const auto memory = openMemory(options, messages);
    if (options.action == "import") {
        const TmxFile::ImportCounts counts =
            TmxFile::Import(fromNative(options.operands[0]), *memory);
        std::fprintf(stderr, "%s\n",
                     Translated(QT_TRANSLATE_NOOP("lgbtool", "units: %1, new: %2"),
                                {std::to_string(counts.units), std::to_string(counts.added)})
                         .c_str());
        return 0;
    }
    if (options.action == "export") {
        // A language that was not given is passed on as an empty string.
        const TmxFile::ExportCounts counts = TmxFile::Export(
            *memory, fromNative(*options.output), options.sourceLanguage.value_or(QString()),
            options.targetLanguage.value_or(QString()));
        // Shown through the sink and not printed directly, so that an export with units left out
        // ends with status 3 instead of 0.
        if (counts.leftOut > 0)
            messages.showError(
                Translated(QT_TRANSLATE_NOOP("lgbtool", "%1 units hold characters that XML cannot "
                                                        "hold and were left out."),
                           {std::to_string(counts.leftOut)}));
        std::fprintf(
            stderr, "%s\n",
            Translated(QT_TRANSLATE_NOOP("lgbtool", "units: %1"), {std::to_string(counts.written)})
                .c_str());
        return 0;
    }
    if (options.action == "lookup")
        return lookup(options, *memory);
    if (options.action == "search")
        return search(options, *memory);
    return stats(*memory);
}

// The damage is reported and the file set aside, so that the next command
// starts a new memory.
void reportDamage(const MemoryDamaged& damage, MessageSink& messages)
{
    // This runs inside a handler of Main, whose other handlers do not catch what is thrown from
    // there. A failure to set the file aside must therefore be caught here, or it would leave
    // Main.
    try {
        messages.showError(TranslationMemory::setAside(damage).toStdString());
    } catch (const MemoryError& error) {
        messages.showError(error.what());
    }
}

} // namespace

bool Handles(int argc, char** argv)
{
    return ValueOptionParser::NamesCommand(argc, argv, ValueOptions, {"memory", "pretranslate"});
}

int Main(int argc, char** argv)
{
    // The window's names, so that the memory is found in its data folder.
    QCoreApplication::setOrganizationName(QStringLiteral("lgbtranslate"));
    // Both names have to be set before run asks for the default path of the memory.
    QCoreApplication::setApplicationName(QStringLiteral("lgbtranslate"));
    // Declared outside the try block, because the handlers report through it as well.
    StderrMessages messages;
    try {
        // Parsing takes place inside the try block too, so a wrong option ends as ExitUsage.
        const int status = run(parse(argc, argv), messages);
        // Writes to standard output are not checked one by one; an earlier failure is still seen
        // here through the stream's error flag.
        if (std::fflush(stdout) != 0 || std::ferror(stdout))
            throw MemoryError("Stream write error");
        // A status from run goes first, so a rejected language file stays 2 although it also
        // showed a message. Only a 0 with messages becomes 3.
        return status != 0 ? status : messages.count() > 0 ? ExitDoneWithMessages : 0;
    } catch (const UsageError& error) {
        ReportUsageError(error);
        return ExitUsage;
    } catch (const TmxFile::Refused& refused) {
        messages.showError(refused.what());
        return ExitNotTmx;
    } catch (const MemoryDamaged& damage) {
        // The command has still failed, even when the damaged file could be set aside, so the
        // status is 1.
        reportDamage(damage, messages);
        return ExitFailed;
    } catch (const std::bad_alloc&) {
        messages.showError(Translated(QT_TRANSLATE_NOOP("lgbtool", "Out of memory")));
        return ExitFailed;
    } catch (const Lang::StreamError& error) {
        // The wording carried by a stream error is put into text by ToolText, so this handler
        // stands before the general one, which prints what() as it is.
        messages.showError(ToolText::Worded(error.wording()));
        return ExitFailed;
    } catch (const std::exception& error) {
        messages.showError(error.what());
        return ExitFailed;
    }
}

} // namespace MemoryCommands
