#include "CheckCommand.h"

#include "CodePage.h"
#include "OutputEscaper.h"
#include "TableSections.h"
#include "TerminologyCheck.h"
#include "TranslationChecks.h"

#include <algorithm>
#include <cstdio>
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

// The terminology findings merged into the others: in row order, and last
// within a row, as their check id is.
std::vector<CheckFinding> withTerminology(std::vector<CheckFinding> findings,
                                          const TranslationTable& table, const CodePage& codePage,
                                          const TermIndex& terms)
{
    const std::vector<CheckFinding> terminology =
        TerminologyCheck(codePage, terms).checkTable(table);
    std::vector<CheckFinding> merged;
    merged.reserve(findings.size() + terminology.size());
    std::merge(std::make_move_iterator(findings.begin()), std::make_move_iterator(findings.end()),
               terminology.begin(), terminology.end(), std::back_inserter(merged),
               [](const CheckFinding& a, const CheckFinding& b) { return a.row < b.row; });
    return merged;
}

} // namespace

int run(const TranslationTable& table, const QByteArray& codePageName, CheckSet checks,
        const TermIndex* terms)
{
    const CodePage codePage(codePageName);
    std::vector<CheckFinding> findings = TranslationChecks(codePage, checks).checkTable(table);
    if (terms && checks.test(static_cast<std::size_t>(CheckId::Terminology)))
        findings = withTerminology(std::move(findings), table, codePage, *terms);
    std::string line;
    for (const CheckFinding& finding : findings)
        printFinding(line, table, codePage, finding);
    return findings.empty() ? ExitNoFindings : ExitFindings;
}

} // namespace CheckCommand
