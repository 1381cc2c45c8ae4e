/*
 * Runs the merge of an old translation into a new original, then writes its results in a fixed
 * order: the destination and the optional report together, and the summary last. TranslationUpdate
 * decides the kind of each row, and the report and the summary only read what it recorded. Those
 * two therefore need update.run to have succeeded.
 */
#include "UpdateCommand.h"

#include "CodePage.h"
#include "OutputEscaper.h"
#include "SafeFileWriter.h"
#include "TableSections.h"
#include "ToolText.h"
#include "TranslationUpdate.h"

#include <cstdio>
#include <vector>

namespace UpdateCommand {

namespace {

using Kind = TranslationUpdate::RowKind;

// Row number (from 1), section, item, kind, old section, old item,
// similarity, and the old translation the row took, kept or is offered.
void AppendReportLine(std::string& out, const TranslationTable& table,
                      const TranslationUpdate& update, int row)
{
    // Ends the field with a TAB. The last field of a line is appended without it, so a line has
    // eight fields and seven TABs.
    const auto field = [&out](std::string_view text) {
        OutputEscaper::AppendEscaped(out, text);
        out += '\t';
    };
    out += std::to_string(row + 1);
    out += '\t';
    field(TableSections::of(table, row).name);
    field(table.cell(TranslationTable::ItemColumn, row));
    field(TranslationUpdate::KindName(update.kind(row)));
    field(update.oldSection(row));
    field(update.oldItem(row));
    char similarity[16];
    std::snprintf(similarity, sizeof similarity, "%.2f", update.similarity(row));
    field(similarity);
    OutputEscaper::AppendEscaped(out, update.oldTranslation(row));
    out += '\n';
}

std::string Report(const TranslationTable& table, const TranslationUpdate& update)
{
    std::string report;
    for (int row = 0; row < table.rowCount(); ++row) {
        // Rows of other kinds need no second look and get no line, so the report can be empty; its
        // file is still written.
        const Kind kind = update.kind(row);
        if (kind == Kind::Moved || kind == Kind::SourceChanged || kind == Kind::Suggestion)
            AppendReportLine(report, table, update, row);
    }
    return report;
}

std::string Summary(const TranslationUpdate::Counts& counts)
{
    // The order of the values has to match %1 to %5; a translation may use the placeholders in
    // another order.
    return ToolText::Translated(
        QT_TRANSLATE_NOOP("lgbtool",
                          "kept: %1, moved: %2, source changed: %3, suggestions: %4, dropped: %5"),
        {std::to_string(counts.kept), std::to_string(counts.moved),
         std::to_string(counts.sourceChanged), std::to_string(counts.suggestions),
         std::to_string(counts.dropped)});
}

} // namespace

std::optional<std::string> Run(const Options& options, MessageSink& messages)
{
    TranslationDocument document(messages);
    const CodePage codePage(options.codePage);
    TranslationUpdate update(codePage);
    // A rejected path returns here, before any output is set up.
    if (auto rejected =
            update.run(document, options.newOriginal, options.oldOriginal, options.oldDestination))
        return rejected;
    // Both files are created before either is written: a report that cannot
    // be made leaves the output unwritten, too.
    std::vector<SafeFileWriter::Replacement> replacements{
        {options.output, [&document](OutputBuffer& out) { document.ComposeDestination(out); }}};
    // The callbacks hold references to document and update, so the replacements must be used while
    // both are alive, within this function.
    if (options.report)
        replacements.push_back({*options.report, [&document, &update](OutputBuffer& out) {
                                    out.append(Report(document.table(), update));
                                }});
    SafeFileWriter::ReplaceFiles(replacements);
    // Printed only after the files are in place: a failed write throws before it, and no summary
    // claims success.
    const std::string summary = Summary(update.counts()) + '\n';
    std::fwrite(summary.data(), 1, summary.size(), stderr);
    return std::nullopt;
}

} // namespace UpdateCommand
