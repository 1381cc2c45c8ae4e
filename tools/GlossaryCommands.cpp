/*
 * Runs the glossary subcommands and supplies the terms for a check. Main parses the words into
 * Options, checks them against a small table of usages, opens the glossary and then imports,
 * exports or lists. Errors travel as exceptions up to Main, which turns each kind into a message
 * and an exit status. Counts and errors go to standard error, so that standard output carries the
 * list alone. TermsForCheck stands apart from this path: it takes its languages from a document's
 * headers and lets its exceptions reach the caller.
 */
#include "GlossaryCommands.h"

#include "DocumentUnits.h"
#include "GlossaryFile.h"
#include "MemoryLanguage.h"
#include "OutputEscaper.h"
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
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string_view>

namespace GlossaryCommands {

using ToolText::Translated;

namespace {

constexpr int ExitFailed = 1;
// The status for an input that GlossaryFile refuses, kept apart from other failures.
constexpr int ExitNotGlossaryFile = 4;
constexpr int ExitUsage = 64;

constexpr std::string_view ValueOptions[] = {"--memory", "--source-lang", "--target-lang", "-o",
                                             "--output"};

struct Options : ValueOptionParser::Words
{
    std::set<std::string> given; // the options named, as "--output"
    std::optional<std::string> memory;
    std::optional<std::string> output;
    LanguagePair languages; // empty where not given
};

void print(std::FILE* stream, const std::string& line)
{
    const std::string ended = line + '\n';
    std::fwrite(ended.data(), 1, ended.size(), stream);
}

// The length is passed along because a string_view need not end in a null byte.
QString fromNative(std::string_view name)
{
    return QFile::decodeName(QByteArray(name.data(), std::ssize(name)));
}

// The window's names, so that the glossary is found in its data folder.
void useWindowsDataFolder()
{
    // Both names must be set before Glossary::defaultPath() is asked, so Main does this first and
    // TermsForCheck does it just before its own call.
    QCoreApplication::setOrganizationName(QStringLiteral("lgbtranslate"));
    QCoreApplication::setApplicationName(QStringLiteral("lgbtranslate"));
}

// Returns the code in its normalised form. A code that cannot be normalised ends the command as a
// usage error while the options are still being read.
QString languageOption(std::string_view value)
{
    const std::optional<QString> code =
        MemoryLanguage::normalisedCode(QString::fromUtf8(value.data(), std::ssize(value)));
    if (!code)
        throw UsageError{
            Translated(QT_TRANSLATE_NOOP("lgbtool", "unknown language code %1"), {value})};
    return *code;
}

// Receives one option and its value at a time from the parser; an option given twice keeps its
// last value. The final branch takes -o and --output, the two names of ValueOptions that are left.
void setOption(Options& options, std::string_view name, std::string_view value)
{
    options.given.insert(std::string(name == "-o" ? "--output" : name));
    if (name == "--memory")
        options.memory = value;
    else if (name == "--source-lang")
        options.languages.source = languageOption(value);
    else if (name == "--target-lang")
        options.languages.target = languageOption(value);
    else
        options.output = value;
}

// Guarantees what run relies on without asking again: a known action, the operand that import
// reads, and a non-empty output for export.
void checkUsage(const Options& options)
{
    struct Usage
    {
        std::string_view action;
        std::size_t operands;
        bool output;
    };
    static constexpr Usage Usages[] = {
        {"import", 1, false}, {"export", 0, true}, {"list", 0, false}};
    const auto usage = std::find_if(std::begin(Usages), std::end(Usages),
                                    [&](const Usage& u) { return u.action == options.action; });
    if (usage == std::end(Usages))
        throw UsageError{
            // An empty action means that the word after glossary is missing, which gets a message
            // of its own.
            options.action.empty()
                ? Translated(QT_TRANSLATE_NOOP("lgbtool",
                                               "glossary needs a command: import, export or list"))
                : Translated(QT_TRANSLATE_NOOP("lgbtool", "unknown glossary command %1"),
                             {options.action})};
    const std::string name = options.command + ' ' + options.action;
    if (options.operands.size() != usage->operands)
        throw UsageError{
            Translated(QT_TRANSLATE_NOOP("lgbtool", "wrong number of arguments for %1"), {name})};
    // An empty name, as from -o "", counts as no output.
    if (usage->output && (!options.output || options.output->empty()))
        throw UsageError{Translated(QT_TRANSLATE_NOOP("lgbtool", "%1 needs -o OUTPUT"), {name})};
    if (!usage->output && options.output)
        throw UsageError{Translated(QT_TRANSLATE_NOOP("lgbtool", "%1 does not belong to %2"),
                                    {"--output", name})};
}

Options parse(int argc, char** argv)
{
    Options options;
    // Without std::ref, bind_front would keep a copy of the options and setOption would fill that
    // copy.
    ValueOptionParser::Parse(argc, argv, ValueOptions, "glossary", options,
                             std::bind_front(setOption, std::ref(options)));
    checkUsage(options);
    return options;
}

// The glossary in the memory's file that --memory names, or else where the
// window keeps it. A new file that --memory names is made a memory, as the
// memory commands make it, so that they can use it too.
std::unique_ptr<Glossary> openGlossary(const Options& options)
{
    const QString path = options.memory ? fromNative(*options.memory) : Glossary::defaultPath();
    QDir().mkpath(QFileInfo(path).absolutePath());
    // The memory lives only for this statement, so it is closed again before the Glossary below
    // opens the same file. The default path gets no such step.
    if (options.memory && !QFileInfo::exists(path))
        const TranslationMemory newMemory(path);
    return std::make_unique<Glossary>(path);
}

void appendField(std::string& line, const QString& text)
{
    OutputEscaper::AppendEscaped(line, text.toStdString());
}

// Writes six columns for each term: both languages, the term, its translations joined by |, the
// note, and "case" or nothing. A case-sensitive term without a note reads en, de, file,
// Datei|Akte, an empty field, case.
void list(const Glossary& glossary, const LanguagePair& languages)
{
    std::string out;
    glossary.forEachTerm(languages, [&](const LanguagePair& pair, const GlossaryTerm& term) {
        for (const QString& field :
             {pair.source, pair.target, term.source, term.translations.join(u'|'), term.note}) {
            appendField(out, field);
            out += '\t';
        }
        out += term.caseSensitive ? "case\n" : "\n";
    });
    std::fwrite(out.data(), 1, out.size(), stdout);
}

// The one pair that the options allow: TBX files hold one.
LanguagePair exportedPair(const Glossary& glossary, const LanguagePair& languages)
{
    std::vector<LanguagePair> pairs = glossary.languagePairs();
    // Keeps the pairs that agree with the options in both languages; what is left decides between
    // refusing and exporting.
    std::erase_if(pairs, [&](const LanguagePair& pair) {
        return !sameLanguage(pair.source, languages.source) ||
               !sameLanguage(pair.target, languages.target);
    });
    if (pairs.size() > 1)
        throw UsageError{
            Translated(QT_TRANSLATE_NOOP("lgbtool", "the glossary holds more than one language "
                                                    "pair: give --source-lang and --target-lang"))};
    // With no pair left, the languages go on as the options gave them, empty ones included.
    if (pairs.empty())
        return languages;
    // A language given as an option keeps the option's code; one not given is taken from the
    // single pair left. With only --target-lang de and the pair en to de, the source becomes en.
    return {languages.source.isEmpty() ? pairs[0].source : languages.source,
            languages.target.isEmpty() ? pairs[0].target : languages.target};
}

int run(const Options& options)
{
    // Opened for every action, so even list creates the missing folder of the glossary's path.
    const std::unique_ptr<Glossary> glossary = openGlossary(options);
    if (options.action == "import") {
        const GlossaryFile::ImportCounts counts =
            GlossaryFile::import(fromNative(options.operands[0]), options.languages, *glossary);
        print(stderr, Translated(QT_TRANSLATE_NOOP("lgbtool", "terms: %1, new: %2"),
                                 {std::to_string(counts.terms), std::to_string(counts.added)}));
    } else if (options.action == "export") {
        // exportedPair is evaluated before exportTbx is entered, so a choice of languages that is
        // not clear throws before the export starts.
        const std::int64_t written = GlossaryFile::exportTbx(
            *glossary, fromNative(*options.output), exportedPair(*glossary, options.languages));
        print(stderr,
              Translated(QT_TRANSLATE_NOOP("lgbtool", "terms: %1"), {std::to_string(written)}));
    } else {
        list(*glossary, options.languages);
    }
    // The results of the single writes are not looked at; a full disk or a closed pipe shows here,
    // as the stream keeps its error flag.
    if (std::fflush(stdout) != 0 || std::ferror(stdout))
        throw GlossaryError("Stream write error");
    return 0;
}

} // namespace

bool Handles(int argc, char** argv)
{
    return ValueOptionParser::NamesCommand(argc, argv, ValueOptions, {"glossary"});
}

int Main(int argc, char** argv)
{
    useWindowsDataFolder();
    // Handlers are tried from the top, so std::exception has to stay last: placed higher, it would
    // take bad_alloc before its own handler could.
    try {
        return run(parse(argc, argv));
    } catch (const UsageError& error) {
        ReportUsageError(error);
        return ExitUsage;
    } catch (const GlossaryFile::Refused& refused) {
        print(stderr, OutputEscaper::Escaped(refused.what()));
        return ExitNotGlossaryFile;
    } catch (const std::bad_alloc&) {
        print(stderr, Translated(QT_TRANSLATE_NOOP("lgbtool", "Out of memory")));
        return ExitFailed;
    } catch (const std::exception& error) {
        print(stderr, OutputEscaper::Escaped(error.what()));
        return ExitFailed;
    }
}

std::vector<GlossaryTerm> TermsForCheck(const std::string& glossary,
                                        const TranslationDocument& document,
                                        const CodePage& codePage)
{
    // A header that names no language gives an empty string here.
    const LanguagePair languages{
        DocumentUnits::headerLanguage(document.FOrigHeader(), codePage).value_or(QString()),
        DocumentUnits::headerLanguage(document.FDestHeader(), codePage).value_or(QString())};
    // A team's glossary on its server is read as the stored one.
    if (TranslationMemory::isServer(fromNative(glossary)))
        return Glossary(fromNative(glossary)).terms(languages);
    // Only the exact word stands for the stored glossary. A file of that name can be given as
    // ./memory.
    if (glossary != "memory")
        return GlossaryFile::readTerms(fromNative(glossary), languages);
    // Needed here as well, since check does not pass through Main of this namespace.
    useWindowsDataFolder();
    const QString path = Glossary::defaultPath();
    QDir().mkpath(QFileInfo(path).absolutePath());
    return Glossary(path).terms(languages);
}

} // namespace GlossaryCommands
