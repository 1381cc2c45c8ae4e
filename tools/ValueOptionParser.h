// The command lines of lgbtool's memory and glossary commands: operands, and
// options that each take a value, as "--name VALUE" or "--name=VALUE"; "--"
// ends the options.
#pragma once

#include <functional>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace ValueOptionParser {

using OptionNames = std::span<const std::string_view>;

// The words of a command line besides its options, as "memory add A B".
struct Words
{
    std::string command;
    std::string action; // the word after a command that has actions
    std::vector<std::string> operands;
};

// Reads argv's words into `words`, with an action for `commandWithActions`
// only, and calls `option` for each of `options` given, with its name as
// `options` spells it. Throws UsageError for an option that is not one of
// them or lacks its value.
void Parse(int argc, char** argv, OptionNames options, std::string_view commandWithActions,
           Words& words,
           const std::function<void(std::string_view name, std::string_view value)>& option);

// Whether the first operand is one of `commands`; not when help or the
// version is asked for before it.
bool NamesCommand(int argc, char** argv, OptionNames options,
                  std::initializer_list<std::string_view> commands);

} // namespace ValueOptionParser
