#include "CheckCommand.h"

#include "CodePage.h"
#include "OutputEscaper.h"
#include "SpellingCheck.h"
#include "TableSections.h"
#include "TerminologyCheck.h"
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

// A further check's findings merged into the others: in row order, and after
// them within a row, as their check ids are.
std::vector<CheckFinding> merged(std::vector<CheckFinding> findings,
                                 std::vector<CheckFinding> further)
{
    std::vector<CheckFinding> all;
    all.reserve(findings.size() + further.size());
    std::merge(std::make_move_iterator(findings.begin()), std::make_move_iterator(findings.end()),
               std::make_move_iterator(further.begin()), std::make_move_iterator(further.end()),
               std::back_inserter(all),
               [](const CheckFinding& a, const CheckFinding& b) { return a.row < b.row; });
    return all;
}

} // namespace

int run(const TranslationTable& table, const QByteArray& codePageName, CheckSet checks,
        SpellChecker* spelling, const TermIndex* terms)
{
    const CodePage codePage(codePageName);
    std::vector<CheckFinding> findings = TranslationChecks(codePage, checks).checkTable(table);
    if (spelling)
        findings =
            merged(std::move(findings), SpellingCheck(codePage, *spelling).checkTable(table));
    if (terms && checks.test(static_cast<std::size_t>(CheckId::Terminology)))
        findings =
            merged(std::move(findings), TerminologyCheck(codePage, *terms).checkTable(table));
    std::string line;
    for (const CheckFinding& finding : findings)
        printFinding(line, table, codePage, finding);
    return findings.empty() ? ExitNoFindings : ExitFindings;
}

} // namespace CheckCommand
