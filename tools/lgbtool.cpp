// lgbtool: the translation document on the command line. It opens files,
// merges and writes them with the same code as the window, so scripts and
// tests see exactly what a translator would.
#include "DocumentStatistics.h"
#include "OutputEscaper.h"
#include "TranslationDocument.h"

#include <csignal>
#include <cstdio>
#include <exception>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr int ExitStreamError = 1;
constexpr int ExitNotLangFile = 2;
constexpr int ExitDoneWithMessages = 3;
constexpr int ExitUsage = 64;

constexpr std::string_view HelpText =
    R"(Usage: lgbtool dump ORIGINAL [DESTINATION]
       lgbtool merge ORIGINAL DESTINATION -o OUTPUT
       lgbtool stats ORIGINAL [DESTINATION]
Opens .lgb language files the way the translation editor does: ORIGINAL alone
as both original and destination, or ORIGINAL and then DESTINATION merged into
it. The loaders' messages go to standard error, one line each.

Commands:
  dump    print the table, one line per row: section, item, source text,
          translation and row key, separated by TABs
  merge   write the merged destination to OUTPUT
  stats   count sections, items, and translations that are empty, equal to
          the source or different from it

Options:
  -o, --output=FILE  the file that merge writes
  -h, --help         show this help and exit
  -V, --version      show the version and exit

Bytes are printed as they are, except \\, \t, \r, \n and \xHH for the other
control bytes and DEL.

Exit status: 0 done, 1 a file could not be read or written or memory ran out,
2 a file is not a language file, 3 done but a load or merge gave messages,
64 wrong usage.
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
        ++m_count;
    }
    int count() const { return m_count; }

private:
    int m_count = 0;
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
};

// A wrong command line: what to say about it.
struct UsageError
{
    std::string text;
};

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
        } else {
            throw UsageError{"unknown option " + std::string(argument)};
        }
    }
    const bool merge = arguments.command == "merge";
    if (arguments.command != "dump" && arguments.command != "stats" && !merge)
        throw UsageError{arguments.command.empty() ? "no command given"
                                                   : "unknown command " + arguments.command};
    const std::size_t minimum = merge ? 2 : 1;
    if (arguments.files.size() < minimum || arguments.files.size() > 2)
        throw UsageError{"wrong number of files for " + arguments.command};
    if (merge != arguments.output.has_value())
        throw UsageError{merge ? "merge needs -o OUTPUT" : "-o belongs to merge"};
    if (merge && arguments.output->empty())
        throw UsageError{"the OUTPUT file name is empty"};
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
    // A script must notice that items were lost or skipped.
    return messages.count() > 0 ? ExitDoneWithMessages : 0;
}

} // namespace

int main(int argc, char** argv)
{
    // Past a file size limit a write then fails with an error that is
    // reported, instead of killing the program half-way.
    std::signal(SIGXFSZ, SIG_IGN);
    try {
        return Run(ParseArguments(argc, argv));
    } catch (const UsageError& error) {
        std::fprintf(stderr, "lgbtool: %s\nTry 'lgbtool --help' for more information.\n",
                     error.text.c_str());
        return ExitUsage;
    } catch (const std::bad_alloc&) {
        // Nothing was written: the writer replaces a file only once it holds
        // the whole new content.
        StderrMessages().showError("Out of memory");
        return ExitStreamError;
    } catch (const std::exception& error) {
        StderrMessages().showError(error.what());
        return ExitStreamError;
    }
}
