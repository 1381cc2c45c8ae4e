/*
 * Matches imported translations to table rows in two phases. An importer calls find() for each
 * context and passes the entry to take(), which converts the text to code page bytes and queues
 * them with the row number; refusals go through report() into a second queue. commit() then
 * empties neither queue, so taken() and reported() still count correctly after it.
 */
#include "ImportedTargets.h"

ImportedTargets::ImportedTargets(TranslationTable& table, const CodePage& codePage)
    : m_table(table), m_converter(codePage), m_contexts(table, m_converter)
{}

const PoContexts::Entry* ImportedTargets::find(std::string_view context)
{
    const std::vector<PoContexts::Entry>& entries = m_contexts.entries();
    // After entry 7 is found, m_next is 8, so a file in table order needs one comparison per
    // context.
    if (m_next < entries.size() && entries[m_next].context == context)
        return &entries[m_next++];
    if (m_entries.empty()) {
        m_entries.reserve(entries.size());
        // Keys and pointers refer into m_contexts, which stays unchanged for this object's life.
        for (const PoContexts::Entry& entry : entries)
            m_entries.emplace(entry.context, &entry);
    }
    const auto found = m_entries.find(context);
    if (found != m_entries.end()) {
        // Resumes the sequential path behind the row found, so a file that skips or moves a block
        // pays for one look-up per jump. A context not found leaves m_next as it was.
        m_next = std::size_t(found->second - entries.data()) + 1;
        return found->second;
    }
    report(
        {QT_TRANSLATE_NOOP("DocumentMessages", "No item for context \"%1\" in the original file"),
         {std::string(context)}});
    return nullptr;
}

void ImportedTargets::report(MessageText text, const PoContexts::Entry* entry)
{
    m_reports.push_back(
        entry ? DocumentMessage::worded(std::move(text), entry->section, entry->item, entry->row)
              : DocumentMessage::worded(std::move(text)));
}

void ImportedTargets::take(const PoContexts::Entry& entry, std::string_view source,
                           std::string_view translation)
{
    const std::string context(entry.context);
    m_source.clear();
    m_converter.appendUtf8(m_source, m_table.cell(TranslationTable::SourceColumn, entry.row));
    // Compared in UTF-8, since the table's cell is in the code page and `source` is not.
    if (m_source != source)
        report(
            {QT_TRANSLATE_NOOP("DocumentMessages",
                               "Source text of \"%1\" changed since the export; translation taken"),
             {context}},
            &entry);
    if (translation.find_first_of("\r\n") != std::string_view::npos)
        return report(
            {QT_TRANSLATE_NOOP(
                 "DocumentMessages",
                 "Translation of \"%1\" not taken: a language file line cannot hold a line break"),
             {context}},
            &entry);
    const std::optional<std::string> bytes = m_converter.bytes(translation);
    // No bytes means some character has no code; the first such one is named in the report.
    if (!bytes) {
        const QString character = m_converter.codePage().firstUnencodable(
            QString::fromUtf8(translation.data(), qsizetype(translation.size())));
        return report(
            {QT_TRANSLATE_NOOP("DocumentMessages",
                               "Translation of \"%1\" not taken: code page %2 cannot hold \"%3\""),
             {context, m_converter.codePage().name().toStdString(), character.toStdString()}},
            &entry);
    }
    // The arena keeps the bytes until commit(), as the local string ends with this call.
    m_translations.emplace_back(entry.row, m_bytes.store(*bytes));
}

void ImportedTargets::commit(MessageSink& messages)
{
    for (const auto& [row, bytes] : m_translations)
        m_table.setCell(TranslationTable::TranslationColumn, row, bytes);
    for (const DocumentMessage& message : m_reports)
        messages.showMessage(message);
}
