#include "CheckCommand.h"

#include "CodePage.h"
#include "OutputEscaper.h"
#include "SpellingCheck.h"
#include "TableSections.h"
#include "TranslationChecks.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <string>

namespace CheckCommand {

namespace {

constexpr int ExitNoFindings = 0;
constexpr int ExitFindings = 1;

// Messages are printed in the file's code page, like the names beside them.
// Only a character decoded from a malformed byte cannot go back into it; such
// a message is printed as UTF-8 rather than lost.
std::string encodedMessage(const CodePage& codePage, const QString& message)
{
    return codePage.encode(message).value_or(message.toStdString());
}

void printFinding(std::string& out, const TranslationTable& table, const CodePage& codePage,
                  const CheckFinding& finding)
{
    out.clear();
    out += std::to_string(finding.row + 1); // counted from 1, as the status line counts
    out += '\t';
    OutputEscaper::AppendEscaped(out, TableSections::of(table, finding.row).name);
    out += '\t';
    OutputEscaper::AppendEscaped(out, table.cell(TranslationTable::ItemColumn, finding.row));
    out += '\t';
    out += TranslationChecks::idName(finding.check);
    out += '\t';
    OutputEscaper::AppendEscaped(out, encodedMessage(codePage, finding.message));
    out += '\n';
    std::fwrite(out.data(), 1, out.size(), stdout);
}

// The spelling findings of each row after its other ones.
std::vector<CheckFinding> withSpelling(std::vector<CheckFinding> findings,
                                       std::vector<CheckFinding> spelling)
{
    std::vector<CheckFinding> all;
    all.reserve(findings.size() + spelling.size());
    std::merge(std::make_move_iterator(findings.begin()), std::make_move_iterator(findings.end()),
               std::make_move_iterator(spelling.begin()), std::make_move_iterator(spelling.end()),
               std::back_inserter(all),
               [](const CheckFinding& a, const CheckFinding& b) { return a.row < b.row; });
    return all;
}

} // namespace

int run(const TranslationTable& table, const QByteArray& codePageName, CheckSet checks,
        SpellChecker* spelling)
{
    const CodePage codePage(codePageName);
    std::vector<CheckFinding> findings = TranslationChecks(codePage, checks).checkTable(table);
    if (spelling)
        findings =
            withSpelling(std::move(findings), SpellingCheck(codePage, *spelling).checkTable(table));
    std::string line;
    for (const CheckFinding& finding : findings)
        printFinding(line, table, codePage, finding);
    return findings.empty() ? ExitNoFindings : ExitFindings;
}

} // namespace CheckCommand
