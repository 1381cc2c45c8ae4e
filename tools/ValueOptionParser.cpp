/*
 * Reads a command line in two passes that share one table of option names. NamesCommand only finds
 * the first operand, so that a caller can tell whether the line is its own; Parse then reads all
 * of it and throws on mistakes. Both need the table to know which words are option values and not
 * operands.
 */
#include "ValueOptionParser.h"

#include "ToolText.h"
#include "UsageError.h"

#include <algorithm>

namespace ValueOptionParser {

using ToolText::Translated;

namespace {

// A lone "-" and an empty argument are operands.
bool isOption(std::string_view argument)
{
    return argument.size() > 1 && argument.front() == '-';
}

bool isCommand(std::string_view argument, std::initializer_list<std::string_view> commands)
{
    return std::find(commands.begin(), commands.end(), argument) != commands.end();
}

} // namespace

void Parse(int argc, char** argv, OptionNames options, std::string_view commandWithActions,
           Words& words,
           const std::function<void(std::string_view name, std::string_view value)>& option)
{
    // Files a word by what is still empty. With "memory" as commandWithActions, "memory add A B"
    // gives the command memory, the action add and the operands A and B; for another command the
    // second word is already an operand.
    const auto operand = [&](std::string_view argument) {
        if (words.command.empty())
            words.command = argument;
        else if (words.command == commandWithActions && words.action.empty())
            words.action = argument;
        else
            words.operands.emplace_back(argument);
    };
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (!optionsEnded && argument == "--") {
            optionsEnded = true;
            continue;
        }
        if (optionsEnded || !isOption(argument)) {
            operand(argument);
            continue;
        }
        // The name must be followed by '=' or nothing: "--min=80" matches "--min", "--mint=80"
        // does not.
        const auto name = std::find_if(options.begin(), options.end(), [&](std::string_view name) {
            return argument == name ||
                   (argument.starts_with(name) && argument.substr(name.size()).starts_with('='));
        });
        if (name == options.end())
            throw UsageError{
                Translated(QT_TRANSLATE_NOOP("lgbtool", "unknown option %1"), {argument})};
        // Longer than the name means the '=' form: "--min=80" passes "80", and "--min=" passes an
        // empty value.
        if (argument.size() > name->size()) {
            option(*name, argument.substr(name->size() + 1));
        } else {
            // The next argument is the value whatever it looks like, even with a leading '-'.
            if (++i == argc)
                throw UsageError{
                    Translated(QT_TRANSLATE_NOOP("lgbtool", "%1 needs a value"), {argument})};
            option(*name, argv[i]);
        }
    }
}

bool NamesCommand(int argc, char** argv, OptionNames options,
                  std::initializer_list<std::string_view> commands)
{
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "--")
            return i + 1 < argc && isCommand(argv[i + 1], commands);
        if (argument == "-h" || argument == "--help" || argument == "-V" || argument == "--version")
            return false;
        // Only the bare name takes the next argument along; "--min=80" holds its value itself.
        // Unknown options are passed over here, as Parse reports them.
        if (isOption(argument)) {
            if (std::find(options.begin(), options.end(), argument) != options.end())
                ++i;
            continue;
        }
        return isCommand(argument, commands);
    }
    return false;
}

} // namespace ValueOptionParser
