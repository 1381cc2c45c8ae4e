// lgbtool: the translation document on the command line. It opens files,
// merges and writes them with the same code as the window, so scripts and
// tests see exactly what a translator would.
#include "CheckCommand.h"
#include "CodePageOption.h"
#include "DocumentStatistics.h"
#include "GlossaryCommands.h"
#include "GlossaryFile.h"
#include "InterfaceTranslation.h"
#include "MemoryCommands.h"
#include "MemoryLanguage.h"
#include "OutputEscaper.h"
#include "PoCommands.h"
#include "SpellingBackend.h"
#include "TermIndex.h"
#include "ToolText.h"
#include "TranslationChecks.h"
#include "TranslationDocument.h"
#include "UpdateCommand.h"
#include "UsageError.h"
#include "XliffCommands.h"

#include <QCoreApplication>
#include <algorithm>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <malloc.h>
#include <memory>
#include <new>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The values are part of the interface that scripts rely on and are listed in the help text.
// PoCommands and XliffCommands return 3 and 4 from constants of their own with matching meanings,
// so a change here has to be made there and in the help as well.
constexpr int ExitStreamError = 1;
constexpr int ExitNotLangFile = 2;
constexpr int ExitDoneWithMessages = 3;
constexpr int ExitNotGlossaryFile = 4;
constexpr int ExitUsage = 64;

using ToolText::Translated;

// A raw string, so the backslash sequences near its end print as written. The whole text is one
// translatable message: after a change, existing translations no longer match it and the English
// text is shown until they are updated.
constexpr const char* HelpText = QT_TRANSLATE_NOOP("lgbtool",
                                                   R"(Usage: lgbtool dump ORIGINAL [DESTINATION]
  or:  lgbtool merge ORIGINAL DESTINATION -o OUTPUT
  or:  lgbtool stats ORIGINAL [DESTINATION]
  or:  lgbtool check ORIGINAL [DESTINATION] [--codepage CP] [--all] [--ignore ID,...]
                     [--spell LANG] [--glossary FILE|memory]
  or:  lgbtool export-po ORIGINAL [DESTINATION] -o OUT.po [--codepage CP]
  or:  lgbtool import-po ORIGINAL PO -o OUT.lgb [--header-from DESTINATION]
                         [--codepage CP]
  or:  lgbtool export-xliff ORIGINAL [DESTINATION] -o OUT.xlf [--xliff 1.2|2.0]
                            [--codepage CP] [--source-lang L] [--target-lang L]
  or:  lgbtool import-xliff ORIGINAL FILE.xlf -o OUT.lgb [--header-from DESTINATION]
                            [--codepage CP]
  or:  lgbtool update NEW_ORIGINAL OLD_ORIGINAL OLD_DESTINATION -o OUTPUT
                      [--report FILE] [--codepage CP]
  or:  lgbtool memory add ORIGINAL DESTINATION [--source-lang L] [--target-lang L]
                          [--codepage CP]
  or:  lgbtool memory import FILE.tmx
  or:  lgbtool memory export -o FILE.tmx [--source-lang L] [--target-lang L]
  or:  lgbtool memory lookup [TEXT] --source-lang L --target-lang L [--min N]
  or:  lgbtool memory search WORDS...
  or:  lgbtool memory stats
  or:  lgbtool pretranslate ORIGINAL DESTINATION -o OUTPUT [--min N] [--report FILE]
                            [--source-lang L] [--target-lang L] [--codepage CP]
  or:  lgbtool glossary import FILE [--source-lang L] [--target-lang L]
  or:  lgbtool glossary export -o FILE.tbx [--source-lang L] [--target-lang L]
  or:  lgbtool glossary list [--source-lang L] [--target-lang L]
  (every memory and glossary command and pretranslate take --memory FILE|SERVER)
Opens .lgb language files the way the translation editor does: ORIGINAL alone
as both original and destination, or ORIGINAL and then DESTINATION merged into
it. The loaders' messages go to standard error, one line each.

Commands:
  dump    print the table, one line per row: section, item, source text,
          translation and row key, separated by TABs
  merge   write the merged destination to OUTPUT
  stats   count sections, items, and translations that are empty, equal to
          the source or different from it
  check   print the findings of the translation checks, one line each: row
          number, section, item, check id and message, separated by TABs.
          Checks: accelerator, accelerator-clash, placeholder, whitespace,
          punctuation; with --all also untranslated and same-as-source; with
          --spell also spelling; with --glossary also terminology
  export-po  write the table as a UTF-8 PO file: one entry per item, its
             msgctxt "section|item", msgid the source, msgstr the translation;
             items holding byte 0x04, which PO cannot hold, are reported and
             left out
  import-po  put the PO file's translations into ORIGINAL's table by context
             and write it as a destination; entries not taken, fuzzy ones,
             and changed source texts are reported, one line each
  export-xliff  write the table as an XLIFF file: one unit per item, named
             "section|item" as in export-po, in a group per section; rows
             whose texts hold control characters, which XML cannot hold, are
             reported and left out
  import-xliff  put the XLIFF file's translations into ORIGINAL's table by
             unit (by id in 1.2, by name in 2.0) and write it as a
             destination; units not taken, of other files or without a
             translation, dropped markup and changed source texts are
             reported, one line each
  update  carry the translation OLD_DESTINATION of OLD_ORIGINAL over to
          NEW_ORIGINAL and write it to OUTPUT: translations follow their key,
          then their unchanged source text to renamed items; print a summary
          (kept, moved, source changed, suggestions, dropped)
  memory  the translation memory, by default memory.sqlite in the program's
          data folder (~/.local/share/lgbtranslate/lgbtranslate):
          add     add the translated rows of a file pair; the languages come
                  from the headers' Language fields unless given
          import  add the units of a TMX file, all or none
          export  write the units (of a language pair) as TMX 1.4
          lookup  print the matches for TEXT, best first, one line each:
                  similarity (0 to 100), source, translation and origin
                  (file|section|item), separated by TABs; without TEXT, answer
                  each line of standard input, each answer ended by an empty
                  line
          search  print the units whose source or translation holds every
                  word (or the "quoted phrase"): source and target language,
                  source, translation and origin, separated by TABs
          stats   print the units per language pair
  glossary  the agreed terms, kept in the memory's file (or glossary.sqlite
          beside it when there is no memory):
          import  add the terms of a TBX, CSV or TSV file, all or none; a CSV
                  or TSV file needs --source-lang and --target-lang
          export  write the terms (of a language pair) as TBX
          list    print the terms, one line each: source and target
                  language, term, translations separated by |, note, and
                  "case" when case matters, separated by TABs
  pretranslate  fill the empty translations of the pair from the memory and
          write OUTPUT: by default from identical sources (100%) only, with
          --min N from the best match at or above N%

Options:
  -o, --output=FILE  the file that merge, export-po, import-po, export-xliff,
                     import-xliff or update writes
  --codepage=CP      the Windows code page of the language files' texts by
                     number: 874, 932, 936, 949, 950 or 1250 to 1258;
                     default: the locale's (check, export-po, import-po,
                     export-xliff, import-xliff, update)
  --xliff=VERSION    export-xliff: XLIFF 1.2 (the default) or 2.0
  --all              check: run every check, untranslated and same-as-source
                     included
  --ignore=ID,...    check: skip these checks
  --spell=LANG       check: also check the spelling of the translations with
                     the dictionary LANG, e.g. de_DE
  --header-from=FILE import-po and import-xliff take the destination header
                     from FILE instead of ORIGINAL
  --report=FILE      update: write a TSV line per moved, source-changed and
                     suggested row: row, section, item, kind, old section, old
                     item, similarity, old translation; pretranslate: a line
                     per filled row: row, section, item, similarity, memory
                     source, translation, origin
  --glossary=FILE    check: also check the terms of a TBX, CSV or TSV file, or
                     with "memory" of the stored glossary, or of a server's
                     (postgresql://...), in the languages the headers name
  --memory=FILE      the translation memory (and glossary) to use: a file, or a
                     PostgreSQL server as libpq names it (postgresql://...)
  --source-lang=L, --target-lang=L  languages as codes (de, pt-BR): memory add
                     and pretranslate take them instead of the headers', as
                     export-xliff does; lookup
                     needs both, export and glossary list keep to them,
                     glossary import takes them instead of the file's
  --min=N            the lowest similarity: lookup 75 by default, pretranslate
                     100
  -h, --help         show this help and exit
  -V, --version      show the version and exit

Bytes are printed as they are, except \\, \t, \r, \n and \xHH for the other
control bytes and DEL.

Exit status:
  0   done; check: no findings
  1   a file could not be read or written, or memory ran out; check: findings
  2   a file is not a language file
  3   done, but a load or merge gave messages, export-po left items out,
      import-po or import-xliff reported entries, or the memory file was
      set aside
  4   the PO file is not valid PO, holds a NUL, or its charset is unknown;
      the XLIFF file is not XLIFF 1.2 or 2.0 or not well-formed (nothing is
      written);
      the TMX file is not TMX or not well-formed (nothing of it is added);
      the glossary file is not one, is damaged or holds terms in other
      languages (nothing of it is added or checked)
  64  wrong usage, or an output that would overwrite an input other than the
      destination being saved, or the other output
)");

// Writes one escaped line per call to standard error.
class StderrMessages : public MessageSink
{
public:
    // The text is escaped before the newline is added, so a file name that holds a line break
    // still gives one line, and the line goes out in a single call.
    void showError(const std::string& text) override
    {
        std::string line = OutputEscaper::Escaped(text);
        line += '\n';
        std::fwrite(line.data(), 1, line.size(), stderr);
        // Run turns a count above zero into exit status 3, so a text that goes through here is
        // more than a notice: it changes the program's result.
        ++m_count;
    }
    void showMessage(const DocumentMessage& message) override
    {
        // A message without a format has only its finished text. Both kinds go through showError,
        // which escapes them and counts each one once.
        showError(message.wording.format ? ToolText::Worded(message.wording) : message.text);
    }
    int count() const { return m_count; }

private:
    int m_count = 0;
};

// The command line as ParseArguments leaves it. The optionals tell an option that was not given
// from one given with an empty value, which CheckOptions needs in order to refuse options that do
// not belong to the command.
struct Arguments
{
    enum class Request
    {
        Run,
        Help,
        Version
    };
    // Help and Version are set before the other fields are checked, so with them those fields may
    // be incomplete and must not be used.
    Request request = Request::Run;
    std::string command;
    // In the order of the usage line, so the meaning of an index depends on the command: files[1]
    // is the destination for merge, the PO file for import-po and the old original for update.
    std::vector<std::string> files;
    std::optional<std::string> output;
    std::optional<QByteArray> codePage; // a converter name; the locale's when not given
    std::optional<std::string> headerFrom;
    std::optional<XliffExport::Version> xliffVersion;
    QString sourceLanguage; // empty: the header's
    QString targetLanguage;
    std::optional<std::string> report;
    std::optional<std::string> glossary; // check --glossary
    // The starting set; --all replaces it, and --ignore then takes checks out of the result.
    CheckSet checks = TranslationChecks::defaultChecks();
    bool checkOptionGiven = false; // --all or --ignore
    // --spell's dictionary tag, e.g. "de_DE"
    std::optional<std::string> spellLanguage;
};

// Turns the number from the command line into the converter name that Arguments keeps. An unknown
// number is refused with the list of known ones.
QByteArray CodePageName(std::string_view value)
{
    const std::optional<QByteArray> name = CodePageOption::NameFor(value);
    if (!name)
        throw UsageError{
            Translated(QT_TRANSLATE_NOOP("lgbtool", "unknown code page %1 (known: %2)"),
                       {value, CodePageOption::KnownNumbers()})};
    return *name;
}

// Compared as text, not as a number: "2" and "1.20" are refused.
XliffExport::Version XliffVersion(std::string_view value)
{
    if (value == "1.2")
        return XliffExport::Version::V1_2;
    if (value == "2.0")
        return XliffExport::Version::V2_0;
    throw UsageError{Translated(
        QT_TRANSLATE_NOOP("lgbtool", "unknown XLIFF version %1 (known: 1.2, 2.0)"), {value})};
}

// Brings the code into its normalised form here, so that a bad code is a usage error before any
// file is opened.
QString LanguageCode(std::string_view value)
{
    const std::optional<QString> code =
        MemoryLanguage::normalisedCode(QString::fromUtf8(value.data(), std::ssize(value)));
    if (!code)
        throw UsageError{
            Translated(QT_TRANSLATE_NOOP("lgbtool", "unknown language code %1"), {value})};
    return *code;
}

void IgnoreChecks(CheckSet& checks, std::string_view ids)
{
    // For "accelerator,placeholder", 23 bytes long, the first round finds the comma at 11 and
    // takes bytes 0 to 10; the second starts at 12, finds no comma, and min turns npos into 23.
    // The next start is 24 and ends the loop. As start may equal the size, an empty list or a
    // trailing comma gives an empty id, which is looked up like the others.
    for (std::size_t start = 0; start <= ids.size();) {
        const std::size_t end = std::min(ids.find(',', start), ids.size());
        const std::string_view id = ids.substr(start, end - start);
        const std::optional<CheckId> check = TranslationChecks::idFromName(id);
        if (!check)
            throw UsageError{Translated(QT_TRANSLATE_NOOP("lgbtool", "unknown check id %1"), {id})};
        // The set is indexed by the value of CheckId. Clearing a check that is already off changes
        // nothing.
        checks.reset(static_cast<std::size_t>(*check));
        start = end + 1;
    }
}

// import-po and import-xliff: an original, a file to import and a header.
bool IsImport(const std::string& command)
{
    return command == "import-po" || command == "import-xliff";
}

// Settles that the command is known and that its files are all there. The code after it relies on
// both: it indexes the files without further tests and compares command names without a case for
// unknown ones.
void CheckFileCount(const Arguments& arguments)
{
    const std::string& command = arguments.command;
    const bool oneOrTwo = command == "dump" || command == "stats" || command == "check" ||
                          command == "export-po" || command == "export-xliff";
    const bool update = command == "update";
    // Comes before the count, because the number of files allowed follows from the command.
    if (!oneOrTwo && !update && command != "merge" && !IsImport(command))
        throw UsageError{
            command.empty()
                ? Translated(QT_TRANSLATE_NOOP("lgbtool", "no command given"))
                : Translated(QT_TRANSLATE_NOOP("lgbtool", "unknown command %1"), {command})};
    const std::size_t count = arguments.files.size();
    // The lowest and highest counts are 1 and 2 for dump and its like, 3 and 3 for update, and 2
    // and 2 for merge and the imports. "merge A" has one file, which is below 2, and is refused.
    if (count < (oneOrTwo ? 1 : update ? 3 : 2) || count > (update ? 3 : 2))
        throw UsageError{
            Translated(QT_TRANSLATE_NOOP("lgbtool", "wrong number of files for %1"), {command})};
}

// Refuses options that the command would otherwise silently ignore. It expects a command that
// CheckFileCount has accepted.
void CheckOptions(const Arguments& arguments)
{
    const std::string& command = arguments.command;
    const bool writes = command == "merge" || command == "export-po" || IsImport(command) ||
                        command == "export-xliff" || command == "update";
    // Unequal in both directions: a writing command without -o, or -o with a command that writes
    // no file. Past this test, the writing commands can use the output without checking that it is
    // there.
    if (writes != arguments.output.has_value())
        throw UsageError{
            writes ? Translated(QT_TRANSLATE_NOOP("lgbtool", "%1 needs -o OUTPUT"), {command})
                   : Translated(QT_TRANSLATE_NOOP(
                         "lgbtool", "-o belongs to merge, export-po, import-po, export-xliff, "
                                    "import-xliff and update"))};
    // An empty name still counts as given above, as when a script passes an unset variable in
    // quotes, so it needs a test of its own.
    if (writes && arguments.output->empty())
        throw UsageError{Translated(QT_TRANSLATE_NOOP("lgbtool", "the OUTPUT file name is empty"))};
    if (arguments.codePage && (command == "dump" || command == "stats" || command == "merge"))
        throw UsageError{Translated(
            QT_TRANSLATE_NOOP("lgbtool", "--codepage belongs to check, export-po, import-po, "
                                         "export-xliff, import-xliff and update"))};
    if (arguments.report && command != "update")
        throw UsageError{Translated(QT_TRANSLATE_NOOP("lgbtool", "--report belongs to update"))};
    if (arguments.checkOptionGiven && command != "check")
        throw UsageError{
            Translated(QT_TRANSLATE_NOOP("lgbtool", "--all and --ignore belong to check"))};
    if (arguments.spellLanguage && command != "check")
        throw UsageError{Translated(QT_TRANSLATE_NOOP("lgbtool", "--spell belongs to check"))};
    if (arguments.headerFrom && !IsImport(command))
        throw UsageError{Translated(
            QT_TRANSLATE_NOOP("lgbtool", "--header-from belongs to import-po and import-xliff"))};
    if (arguments.xliffVersion && command != "export-xliff")
        throw UsageError{
            Translated(QT_TRANSLATE_NOOP("lgbtool", "--xliff belongs to export-xliff"))};
    // The other commands named in the message have parsers of their own, which main asks first, so
    // of those that get here only export-xliff takes languages.
    if ((!arguments.sourceLanguage.isEmpty() || !arguments.targetLanguage.isEmpty()) &&
        command != "export-xliff")
        throw UsageError{Translated(QT_TRANSLATE_NOOP(
            "lgbtool", "--source-lang and --target-lang belong to export-xliff, pretranslate and "
                       "the memory and glossary commands"))};
    if (arguments.glossary && command != "check")
        throw UsageError{Translated(QT_TRANSLATE_NOOP("lgbtool", "--glossary belongs to check"))};
}

// Whether two names lead to one file: by device and inode where both exist,
// by their absolute, normalised paths where neither does yet.
bool SameFile(const std::string& a, const std::string& b)
{
    std::error_code error;
    // The error code overloads do not throw. A name that cannot be examined counts as one that
    // does not exist.
    const bool aExists = fs::exists(a, error);
    const bool bExists = fs::exists(b, error);
    // When just one of them exists they cannot be the same file. Where both do, the comparison
    // sees through links and different spellings of a path.
    if (aExists || bExists)
        return aExists && bExists && fs::equivalent(a, b, error);
    const auto normalised = [](const std::string& name) {
        std::error_code failed;
        // Resolves links in the part of the path that exists and tidies the rest, so "out.lgb" and
        // "./out.lgb" compare equal before either is created. Made absolute first, so that a
        // relative and a full name of one file meet. If the file system gives an error, the name
        // is only tidied as text.
        const fs::path path = fs::weakly_canonical(fs::absolute(name, failed), failed);
        return failed ? fs::path(name).lexically_normal() : path;
    };
    return normalised(a) == normalised(b);
}

// The role is what an error message shows. It refers to string literals, which last as long as the
// program, so the view stays valid when the struct is copied.
struct InputFile
{
    std::string_view role; // as the usage line names it
    std::string name;
};

// The files a command reads, all read whole before anything is written.
std::vector<InputFile> InputFiles(const Arguments& arguments)
{
    static constexpr std::string_view UpdateRoles[] = {"NEW_ORIGINAL", "OLD_ORIGINAL",
                                                       "OLD_DESTINATION"};
    static constexpr std::string_view ImportRoles[] = {"ORIGINAL", "PO"};
    static constexpr std::string_view XliffImportRoles[] = {"ORIGINAL", "FILE.xlf"};
    static constexpr std::string_view PairRoles[] = {"ORIGINAL", "DESTINATION"};
    // The roles run parallel to the files. For "import-po A B --header-from C" the result is A as
    // ORIGINAL, B as PO and C as the header file; a command with a single file uses just the first
    // role of the pair.
    std::span<const std::string_view> roles = PairRoles;
    if (arguments.command == "update")
        roles = UpdateRoles;
    else if (arguments.command == "import-po")
        roles = ImportRoles;
    else if (arguments.command == "import-xliff")
        roles = XliffImportRoles;
    std::vector<InputFile> inputs;
    // CheckFileCount has limited the files to the number of roles, which keeps roles[i] in range.
    for (std::size_t i = 0; i < arguments.files.size(); ++i)
        inputs.push_back({roles[i], arguments.files[i]});
    if (arguments.headerFrom)
        inputs.push_back({"--header-from DESTINATION", *arguments.headerFrom});
    return inputs;
}

// The destination that OUTPUT may replace, as a save replaces the file it
// opened: its translations are in what is written.
std::optional<std::string> SavedDestination(const Arguments& arguments)
{
    if (arguments.command == "merge")
        return arguments.files[1];
    // The old destination's translations are carried into the output, so updating a translation in
    // place, with -o naming OLD_DESTINATION, is allowed.
    if (arguments.command == "update")
        return arguments.files[2];
    // Without --header-from this is empty, and then no input may be overwritten.
    if (IsImport(arguments.command))
        return arguments.headerFrom;
    return std::nullopt; // the exports write no language file
}

// Refuses a command line whose outputs would take the place of a file that
// is lost that way: an input other than the destination being saved, or the
// other output.
void CheckNothingIsLost(const Arguments& arguments)
{
    // Nothing is missed for a report: it belongs to update alone, and CheckOptions has made sure
    // that update has an output.
    if (!arguments.output)
        return;
    const std::optional<std::string> saved = SavedDestination(arguments);
    for (const InputFile& input : InputFiles(arguments)) {
        // With "merge A B -o B" the output matches B, but B is also the saved destination, so it
        // passes; with "-o A" the match is the original and the command is refused. The saved file
        // is compared as a file too, so another spelling of its path makes no difference.
        if (SameFile(*arguments.output, input.name) && !(saved && SameFile(input.name, *saved)))
            throw UsageError{Translated(QT_TRANSLATE_NOOP("lgbtool", "OUTPUT would overwrite %1"),
                                        {input.role})};
        // No exception for the destination here: a report holds no translation file that could
        // stand in for it.
        if (arguments.report && SameFile(*arguments.report, input.name))
            throw UsageError{Translated(
                QT_TRANSLATE_NOOP("lgbtool", "--report FILE would overwrite %1"), {input.role})};
    }
    // Otherwise one of the two results would replace the other.
    if (arguments.report && SameFile(*arguments.report, *arguments.output))
        throw UsageError{
            Translated(QT_TRANSLATE_NOOP("lgbtool", "--report FILE would overwrite OUTPUT"))};
}

// Reads the arguments from left to right and checks their combination only at the end, since
// options may stand before the command. A repeated option keeps its last value, except --ignore,
// whose lists add up. Throws UsageError for the first mistake found.
Arguments ParseArguments(int argc, char** argv)
{
    std::vector<std::string_view> ignored;
    Arguments arguments;
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        // The value of an option given as "--name VALUE" or "--name=VALUE".
        const auto valueOf = [&](std::string_view name) -> std::optional<std::string_view> {
            if (argument == name) {
                // Moves the loop's own index, so that the value is not read again as an argument.
                // It is taken even when it starts with '-'. The index moves only when the name
                // matches, so trying one option after another consumes nothing by mistake.
                if (++i == argc)
                    throw UsageError{
                        Translated(QT_TRANSLATE_NOOP("lgbtool", "%1 needs a value"), {argument})};
                return argv[i];
            }
            // For "--xliff=2.0" the name is 7 bytes long and the value starts at 8. The test for
            // '=' keeps a longer option name from matching a shorter one that it begins with.
            if (argument.starts_with(name) && argument.substr(name.size()).starts_with('='))
                return argument.substr(name.size() + 1);
            return std::nullopt;
        };
        // A lone "-" is an ordinary word, and after "--" so is everything else.
        const bool isOption = !optionsEnded && argument.size() > 1 && argument.front() == '-';
        if (!isOption && arguments.command.empty()) {
            arguments.command = argument;
        } else if (!isOption) {
            arguments.files.emplace_back(argument);
        } else if (argument == "--") {
            optionsEnded = true;
        } else if (argument == "-h" || argument == "--help") {
            // Returns at once: later arguments are not read and no command is needed, but a
            // mistake that stands before the option has already been reported.
            arguments.request = Arguments::Request::Help;
            return arguments;
        } else if (argument == "-V" || argument == "--version") {
            arguments.request = Arguments::Request::Version;
            return arguments;
        } else if (const auto output = argument == "-o" ? valueOf("-o") : valueOf("--output")) {
            // The short form takes its value only from the next argument; "-oFILE" and "-o=FILE"
            // end up as unknown options.
            arguments.output = *output;
        } else if (const auto codePage = valueOf("--codepage")) {
            arguments.codePage = CodePageName(*codePage);
        } else if (const auto headerFrom = valueOf("--header-from")) {
            arguments.headerFrom = *headerFrom;
        } else if (const auto version = valueOf("--xliff")) {
            arguments.xliffVersion = XliffVersion(*version);
        } else if (const auto language = valueOf("--source-lang")) {
            arguments.sourceLanguage = LanguageCode(*language);
        } else if (const auto language = valueOf("--target-lang")) {
            arguments.targetLanguage = LanguageCode(*language);
        } else if (const auto report = valueOf("--report")) {
            arguments.report = *report;
        } else if (const auto language = valueOf("--spell")) {
            arguments.spellLanguage = *language;
        } else if (const auto glossary = valueOf("--glossary")) {
            arguments.glossary = *glossary;
        } else if (const auto ids = valueOf("--ignore")) {
            ignored.push_back(*ids);
            arguments.checkOptionGiven = true;
        } else if (argument == "--all") {
            // Replaces the whole set, so an --ignore applied earlier would be lost; that is why
            // its lists are collected first.
            arguments.checks = TranslationChecks::allChecks();
            arguments.checkOptionGiven = true;
        } else {
            throw UsageError{
                Translated(QT_TRANSLATE_NOOP("lgbtool", "unknown option %1"), {argument})};
        }
    }
    // The order matters: CheckNothingIsLost indexes the files that the first check has counted and
    // relies on the second for which options go together. It also asks the file system, which a
    // plainly wrong command line does not need.
    CheckFileCount(arguments);
    CheckOptions(arguments);
    CheckNothingIsLost(arguments);
    // Applied after --all, wherever it stands.
    for (const std::string_view ids : ignored)
        IgnoreChecks(arguments.checks, ids);
    return arguments;
}

// The checker of --spell's dictionary, opened before any file is read: a
// language without one is a wrong command line.
std::unique_ptr<SpellChecker> OpenSpellChecker(const std::string& language)
{
    const SpellingBackend backend;
    // A backend that did not load is told apart from a language without a dictionary, as only the
    // second message can list what is available.
    if (const QString error = backend.loadError(); !error.isEmpty())
        throw UsageError{
            Translated(QT_TRANSLATE_NOOP("lgbtool", "no spelling dictionary for %1: %2"),
                       {language, error.toStdString()})};
    std::unique_ptr<SpellChecker> checker = backend.checker(QString::fromStdString(language));
    if (!checker)
        throw UsageError{Translated(
            QT_TRANSLATE_NOOP("lgbtool", "no spelling dictionary for %1 (available: %2)"),
            {language, backend.availableLanguages().join(QStringLiteral(", ")).toStdString()})};
    return checker;
}

// The open commands of the window: one file as original and destination, or
// an original and then a destination. Returns the rejected path, if any.
std::optional<std::string> OpenFiles(TranslationDocument& document,
                                     const std::vector<std::string>& files)
{
    // The commands that come here have one or two files. OpenLgbFile only says whether it
    // succeeded, so the path is added here; OpenFilePair returns the rejected one itself.
    if (files.size() == 1)
        return document.OpenLgbFile(files[0]) ? std::nullopt : std::optional(files[0]);
    return document.OpenFilePair(files[0], files[1]);
}

void PrintTable(const TranslationTable& table)
{
    std::string out;
    for (int row = 0; row < table.rowCount(); ++row) {
        for (int column = 0; column < TranslationTable::ColumnCount; ++column) {
            // Each cell is followed by a TAB and the row key by the newline, so a line has no TAB
            // at its end. Escaping keeps a TAB or line break inside a text from shifting the
            // columns.
            OutputEscaper::AppendEscaped(out, table.cell(column, row));
            out += '\t';
        }
        OutputEscaper::AppendEscaped(out, table.rowKey(row));
        out += '\n';
        // Tested after a whole row, so the buffer may pass 64 KiB by the length of one row.
        // Writing in blocks spares a call per cell and keeps a large table from being held a
        // second time as text.
        if (out.size() >= 64 * 1024) {
            std::fwrite(out.data(), 1, out.size(), stdout);
            out.clear();
        }
    }
    // The rows left since the last block. A failed write is not noticed here but by the check of
    // stdout at the end of RunOnDocument.
    std::fwrite(out.data(), 1, out.size(), stdout);
}

void PrintStatistics(const DocumentStatistics& counts)
{
    // The labels are fixed and not translated, so scripts can look for them in every language.
    std::printf("sections: %d\nitems: %d\nempty: %d\nsame: %d\ndifferent: %d\n", counts.sections,
                counts.items, counts.emptyTranslations, counts.sameAsSource,
                counts.differentFromSource);
}

std::string NotALanguageFile(const std::string& file)
{
    return Translated(QT_TRANSLATE_NOOP("lgbtool", "%1 is not a valid language file."), {file});
}

int RunUpdate(const Arguments& arguments, MessageSink& messages)
{
    // The parser has made sure of three files and an output, so neither needs a test here.
    const UpdateCommand::Options options{
        .newOriginal = arguments.files[0],
        .oldOriginal = arguments.files[1],
        .oldDestination = arguments.files[2],
        .output = *arguments.output,
        .report = arguments.report,
        .codePage = CodePageOption::Choose(arguments.codePage).name(),
    };
    if (const std::optional<std::string> rejected = UpdateCommand::Run(options, messages)) {
        messages.showError(NotALanguageFile(*rejected));
        return ExitNotLangFile;
    }
    return 0;
}

int RunOnDocument(const Arguments& arguments, MessageSink& messages)
{
    std::unique_ptr<SpellChecker> spelling;
    // When --ignore=spelling has taken the check out again, no dictionary is opened, and a missing
    // one is then no error.
    if (arguments.spellLanguage && arguments.checks.test(std::size_t(CheckId::Spelling)))
        spelling = OpenSpellChecker(*arguments.spellLanguage);
    TranslationDocument document(messages);
    // The second file of an import is not a language file and must not be opened as a destination;
    // it is read later by the import itself.
    const std::optional<std::string> rejected =
        IsImport(arguments.command)
            ? PoCommands::OpenForImport(document, arguments.files[0], arguments.headerFrom)
            : OpenFiles(document, arguments.files);
    if (rejected) {
        messages.showError(NotALanguageFile(*rejected));
        return ExitNotLangFile;
    }
    int status = 0;
    if (arguments.command == "dump") {
        PrintTable(document.table());
    } else if (arguments.command == "check") {
        const CodePage codePage = CodePageOption::Choose(arguments.codePage);
        // Kept in a variable because the check below gets a pointer to it, which has to stay valid
        // until the check is done. Without --glossary there is no index and the pointer is null.
        const std::optional<TermIndex> terms =
            arguments.glossary ? std::optional(TermIndex(GlossaryCommands::TermsForCheck(
                                     *arguments.glossary, document, codePage)))
                               : std::nullopt;
        status = CheckCommand::run(document.table(), codePage.name(), arguments.checks,
                                   spelling.get(), terms ? &*terms : nullptr);
    } else if (arguments.command == "stats") {
        PrintStatistics(DocumentStatistics::Count(document.table()));
    } else if (arguments.command == "export-po") {
        PoCommands::ExportPo(document, *arguments.output,
                             CodePageOption::Choose(arguments.codePage), messages);
    } else if (arguments.command == "import-po") {
        status = PoCommands::ImportPo(document, arguments.files[1], *arguments.output,
                                      CodePageOption::Choose(arguments.codePage), messages);
    } else if (arguments.command == "export-xliff") {
        XliffCommands::ExportXliff(document, *arguments.output,
                                   CodePageOption::Choose(arguments.codePage),
                                   {arguments.xliffVersion.value_or(XliffExport::Version::V1_2),
                                    arguments.sourceLanguage, arguments.targetLanguage},
                                   messages);
    } else if (arguments.command == "import-xliff") {
        status = XliffCommands::ImportXliff(document, arguments.files[1], *arguments.output,
                                            CodePageOption::Choose(arguments.codePage), messages);
    } else {
        // Only merge is left: update went to RunUpdate, and CheckFileCount refused unknown names.
        // Opening the pair has already merged it, so all that remains is to set the new name and
        // save.
        document.setDestFileName(*arguments.output);
        document.SB_savedestClick();
    }
    // Output is buffered, so a full disk may show only when it is flushed, while ferror remembers
    // an earlier write that failed. Throwing gives exit status 1 even when the command itself had
    // succeeded, so a truncated dump does not pass for a whole one.
    if (std::fflush(stdout) != 0 || std::ferror(stdout))
        throw Lang::StreamError({QT_TRANSLATE_NOOP("DocumentMessages", "Stream write error")});
    return status;
}

int Run(const Arguments& arguments)
{
    if (arguments.request == Arguments::Request::Help) {
        const std::string help = Translated(HelpText);
        std::fwrite(help.data(), 1, help.size(), stdout);
        return 0;
    }
    if (arguments.request == Arguments::Request::Version) {
        std::printf("lgbtool %s\n", LGB_VERSION);
        return 0;
    }
    // One sink for the whole command, so that its count covers loading, merging and writing
    // together.
    StderrMessages messages;
    // A status that the command sets itself is kept. Only 0 is raised to 3 when something was
    // reported: a merge that is saved but gave one message ends with 3.
    const int status = arguments.command == "update" ? RunUpdate(arguments, messages)
                                                     : RunOnDocument(arguments, messages);
    // A script must notice that items were lost or skipped.
    return status != 0 ? status : messages.count() > 0 ? ExitDoneWithMessages : 0;
}

} // namespace

int main(int argc, char** argv)
{
    // Past a file size limit a write then fails with an error that is
    // reported, instead of killing the program half-way.
    std::signal(SIGXFSZ, SIG_IGN);
#ifdef M_ARENA_MAX
    // One heap for both threads of a merge: the thread that reads the
    // destination would otherwise get a heap of its own, whose freed blocks
    // no later allocation reuses, and hold memory at the merge's peak.
    mallopt(M_ARENA_MAX, 1);
#endif
    // The translations of the messages for people need an application.
    QCoreApplication application(argc, argv);
    // Comes before the first message is worded, as later lookups depend on the translators that
    // are installed.
    InterfaceTranslation::Install(application);
    // The application set the C library's locale from the environment; the
    // tool keeps the C locale: reports and other output scripts read have a
    // decimal point whatever the user's language.
    std::setlocale(LC_ALL, "C");
    // These commands are asked first because the parser below does not know them and would refuse
    // "memory" as an unknown command.
    if (MemoryCommands::Handles(argc, argv))
        return MemoryCommands::Main(argc, argv);
    if (GlossaryCommands::Handles(argc, argv))
        return GlossaryCommands::Main(argc, argv);
    try {
        // Parsing belongs inside the try block, but it is not the only source of usage errors: a
        // missing spelling dictionary is found later, in RunOnDocument. UsageError does not derive
        // from std::exception, so the last handler would not catch it. That general handler stays
        // last, or it would take bad_alloc before its own handler could.
        return Run(ParseArguments(argc, argv));
    } catch (const UsageError& error) {
        ReportUsageError(error);
        return ExitUsage;
    } catch (const GlossaryFile::Refused& refused) {
        // A sink made just for this line; its count is not needed, as the status is returned
        // directly.
        StderrMessages().showError(refused.what());
        return ExitNotGlossaryFile;
    } catch (const std::bad_alloc&) {
        // Nothing was written: the writer replaces a file only once it holds
        // the whole new content.
        StderrMessages().showError(Translated(QT_TRANSLATE_NOOP("lgbtool", "Out of memory")));
        return ExitStreamError;
    } catch (const Lang::StreamError& error) {
        StderrMessages().showError(ToolText::Worded(error.wording()));
        return ExitStreamError;
    } catch (const std::exception& error) {
        // Other errors bring their own text, which is escaped but not translated.
        StderrMessages().showError(error.what());
        return ExitStreamError;
    }
}
