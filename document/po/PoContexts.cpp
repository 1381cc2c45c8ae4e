#include "PoContexts.h"

#include "TableSections.h"

PoContexts::PoContexts(const TranslationTable& table, const CodePageUtf8& converter)
{
    m_entries.reserve(static_cast<std::size_t>(table.rowCount()));
    std::unordered_map<std::string_view, SectionContexts> sections;
    std::string text;
    // Rows before the first section, if any, belong to a section without a name.
    TableSections::forEach(table, [&](const TableSection& tableSection) {
        const std::string_view section = m_texts.store(converter.utf8(tableSection.name));
        SectionContexts& sectionContexts = sections[section];
        text.clear();
        AppendEscaped(text, section);
        text += '|';
        const std::string_view sectionPrefix = m_texts.store(text); // the escaped section and "|"
        for (int row = tableSection.first; row < tableSection.end; ++row) {
            if (!table.hasRowKey(row))
                continue;
            text.clear();
            converter.appendUtf8(text, table.cell(TranslationTable::ItemColumn, row));
            const std::string_view item = m_texts.store(text);
            text.assign(sectionPrefix);
            AppendEscaped(text, item);
            m_entries.push_back({row, uniqueContext(sectionContexts, text), section, item});
        }
    });
}

std::string_view PoContexts::uniqueContext(SectionContexts& section, std::string& candidate)
{
    if (!section.given.contains(candidate))
        return *section.given.insert(m_texts.store(candidate)).first;
    const std::string_view base = m_texts.store(candidate);
    // Going on from the last number given to this base keeps an item that
    // repeats many times from trying every number again.
    int& repeat = section.lastRepeat.try_emplace(base, 1).first->second;
    for (;;) {
        candidate.assign(base);
        candidate += '#';
        candidate += std::to_string(++repeat);
        if (!section.given.contains(candidate))
            return *section.given.insert(m_texts.store(candidate)).first;
    }
}

void PoContexts::AppendEscaped(std::string& out, std::string_view name)
{
    for (const char c : name) {
        if (c == '|' || c == '\\')
            out += '\\';
        out += c;
    }
}
