// lgbtool: the translation document on the command line. It opens files,
// merges and writes them with the same code as the window, so scripts and
// tests see exactly what a translator would.
#include "CodePageOption.h"
#include "DocumentStatistics.h"
#include "OutputEscaper.h"
#include "TranslationDocument.h"
#include "UpdateCommand.h"

#include <cstdio>
#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr int ExitStreamError = 1;
constexpr int ExitNotLangFile = 2;
constexpr int ExitUsage = 64;

constexpr std::string_view HelpText =
    R"(Usage: lgbtool dump ORIGINAL [DESTINATION]
       lgbtool merge ORIGINAL DESTINATION -o OUTPUT
       lgbtool stats ORIGINAL [DESTINATION]
       lgbtool update NEW_ORIGINAL OLD_ORIGINAL OLD_DESTINATION -o OUTPUT
               [--report FILE] [--codepage CP]
Opens .lgb language files the way the translation editor does: ORIGINAL alone
as both original and destination, or ORIGINAL and then DESTINATION merged into
it. The loaders' messages go to standard error, one line each.

Commands:
  dump    print the table, one line per row: section, item, source text,
          translation and row key, separated by TABs
  merge   write the merged destination to OUTPUT
  stats   count sections, items, and translations that are empty, equal to
          the source or different from it
  update  carry the translation OLD_DESTINATION of OLD_ORIGINAL over to
          NEW_ORIGINAL and write it to OUTPUT: translations follow their key,
          then their unchanged source text to renamed items; print a summary
          (kept, moved, source changed, suggestions, dropped)

Options:
  -o, --output=FILE  the file that merge and update write
  --report=FILE      update: write a TSV line per moved, source-changed and
                     suggested row: row, section, item, kind, old section, old
                     item, similarity, old translation
  --codepage=CP      update: the Windows code page number of the texts, for
                     comparing sources (default: the locale's)
  -h, --help         show this help and exit
  -V, --version      show the version and exit

Bytes are printed as they are, except \\, \t, \r, \n and \xHH for the other
control bytes and DEL.

Exit status: 0 done, 1 a file could not be read or written, 2 a file is not a
language file, 64 wrong usage.
)";

// Writes one escaped line per call to standard error.
class StderrMessages : public MessageSink
{
public:
    void showError(const std::string& text) override
    {
        std::string line = OutputEscaper::Escaped(text);
        line += '\n';
        std::fwrite(line.data(), 1, line.size(), stderr);
    }
};

struct Arguments
{
    enum class Request
    {
        Run,
        Help,
        Version
    };
    Request request = Request::Run;
    std::string command;
    std::vector<std::string> files;
    std::optional<std::string> output;
    std::optional<std::string> report;
    std::optional<QByteArray> codePage;
};

// A wrong command line: what to say about it.
struct UsageError
{
    std::string text;
};

// The value of `--name VALUE` or `--name=VALUE`, moving `i` past it; nullopt
// when `argument` is another option.
std::optional<std::string_view> OptionValue(std::string_view argument, std::string_view name,
                                            int argc, char** argv, int& i)
{
    if (argument == name) {
        if (++i == argc)
            throw UsageError{std::string(argument) + " needs a value"};
        return argv[i];
    }
    if (argument.starts_with(name) && argument.substr(name.size()).starts_with('='))
        return argument.substr(name.size() + 1);
    return std::nullopt;
}

Arguments ParseArguments(int argc, char** argv)
{
    Arguments arguments;
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        const bool isOption = !optionsEnded && argument.size() > 1 && argument.front() == '-';
        if (!isOption && arguments.command.empty()) {
            arguments.command = argument;
        } else if (!isOption) {
            arguments.files.emplace_back(argument);
        } else if (argument == "--") {
            optionsEnded = true;
        } else if (argument == "-h" || argument == "--help") {
            arguments.request = Arguments::Request::Help;
            return arguments;
        } else if (argument == "-V" || argument == "--version") {
            arguments.request = Arguments::Request::Version;
            return arguments;
        } else if (argument == "-o" || argument == "--output") {
            if (++i == argc)
                throw UsageError{std::string(argument) + " needs a file name"};
            arguments.output = argv[i];
        } else if (argument.starts_with("--output=")) {
            arguments.output = argument.substr(9);
        } else if (const auto value = OptionValue(argument, "--report", argc, argv, i)) {
            arguments.report = *value;
        } else if (const auto value = OptionValue(argument, "--codepage", argc, argv, i)) {
            arguments.codePage = CodePageOption::Parse(*value);
            if (!arguments.codePage)
                throw UsageError{"unknown code page " + std::string(*value)};
        } else {
            throw UsageError{"unknown option " + std::string(argument)};
        }
    }
    const bool merge = arguments.command == "merge";
    const bool update = arguments.command == "update";
    if (arguments.command != "dump" && arguments.command != "stats" && !merge && !update)
        throw UsageError{arguments.command.empty() ? "no command given"
                                                   : "unknown command " + arguments.command};
    const std::size_t minimum = update ? 3 : merge ? 2 : 1;
    const std::size_t maximum = update ? 3 : 2;
    if (arguments.files.size() < minimum || arguments.files.size() > maximum)
        throw UsageError{"wrong number of files for " + arguments.command};
    if ((merge || update) != arguments.output.has_value())
        throw UsageError{merge || update ? arguments.command + " needs -o OUTPUT"
                                         : "-o belongs to merge and update"};
    if (!update && (arguments.report || arguments.codePage))
        throw UsageError{"--report and --codepage belong to update"};
    return arguments;
}

// The open commands of the window: one file as original and destination, or
// an original and then a destination. Returns the rejected path, if any.
std::optional<std::string> OpenFiles(TranslationDocument& document,
                                     const std::vector<std::string>& files)
{
    if (files.size() == 1)
        return document.OpenLgbFile(files[0]) ? std::nullopt : std::optional(files[0]);
    if (!document.OpenOriginalFile(files[0]))
        return files[0];
    if (!document.OpenDestinationFile(files[1]))
        return files[1];
    return std::nullopt;
}

void PrintTable(const TranslationTable& table)
{
    std::string out;
    for (int row = 0; row < table.rowCount(); ++row) {
        for (int column = 0; column < TranslationTable::ColumnCount; ++column) {
            OutputEscaper::AppendEscaped(out, table.cell(column, row));
            out += '\t';
        }
        OutputEscaper::AppendEscaped(out, table.rowKey(row));
        out += '\n';
        if (out.size() >= 64 * 1024) {
            std::fwrite(out.data(), 1, out.size(), stdout);
            out.clear();
        }
    }
    std::fwrite(out.data(), 1, out.size(), stdout);
}

void PrintStatistics(const DocumentStatistics& counts)
{
    std::printf("sections: %d\nitems: %d\nempty: %d\nsame: %d\ndifferent: %d\n", counts.sections,
                counts.items, counts.emptyTranslations, counts.sameAsSource,
                counts.differentFromSource);
}

int RunUpdate(const Arguments& arguments, MessageSink& messages)
{
    const UpdateCommand::Options options{
        .newOriginal = arguments.files[0],
        .oldOriginal = arguments.files[1],
        .oldDestination = arguments.files[2],
        .output = *arguments.output,
        .report = arguments.report,
        .codePage = arguments.codePage.value_or(CodePageOption::LocaleDefault()),
    };
    if (const std::optional<std::string> rejected = UpdateCommand::Run(options, messages)) {
        messages.showError(*rejected + " is not a valid language file.");
        return ExitNotLangFile;
    }
    return 0;
}

int Run(const Arguments& arguments)
{
    if (arguments.request == Arguments::Request::Help) {
        std::fwrite(HelpText.data(), 1, HelpText.size(), stdout);
        return 0;
    }
    if (arguments.request == Arguments::Request::Version) {
        std::printf("lgbtool %s\n", LGB_VERSION);
        return 0;
    }
    StderrMessages messages;
    if (arguments.command == "update")
        return RunUpdate(arguments, messages);
    TranslationDocument document(messages);
    if (const std::optional<std::string> rejected = OpenFiles(document, arguments.files)) {
        messages.showError(*rejected + " is not a valid language file.");
        return ExitNotLangFile;
    }
    if (arguments.command == "dump") {
        PrintTable(document.table());
    } else if (arguments.command == "stats") {
        PrintStatistics(DocumentStatistics::Count(document.table()));
    } else {
        document.setDestFileName(*arguments.output);
        document.SB_savedestClick(nullptr);
    }
    if (std::fflush(stdout) != 0 || std::ferror(stdout))
        throw Lang::StreamError("Stream write error");
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    try {
        return Run(ParseArguments(argc, argv));
    } catch (const UsageError& error) {
        std::fprintf(stderr, "lgbtool: %s\nTry 'lgbtool --help' for more information.\n",
                     error.text.c_str());
        return ExitUsage;
    } catch (const std::exception& error) {
        // Stream errors, and running out of memory on a file too big.
        StderrMessages().showError(error.what());
        return ExitStreamError;
    }
}
