/*
 * Gives each row that has a row key a unique UTF-8 context, made of its section and item, and
 * finds the row again from it. The constructor does this in row order, so the same keys in the
 * same order give the same contexts. That is what lets an import recognise exported rows.
 */
#include "PoContexts.h"

PoContexts::PoContexts(const TranslationTable& table, const CodePageUtf8& converter)
{
    m_entries.reserve(static_cast<std::size_t>(table.rowCount()));
    m_rows.reserve(static_cast<std::size_t>(table.rowCount()));
    std::string_view section;
    std::string_view sectionPrefix; // the escaped section and "|"
    std::string text;
    for (int row = 0; row < table.rowCount(); ++row) {
        const std::string_view sectionBytes = table.cell(TranslationTable::SectionColumn, row);
        // A section holds for the following rows until another non-empty section cell. Rows before
        // the first one get a context without "|".
        if (!sectionBytes.empty()) {
            section = m_texts.store(converter.utf8(sectionBytes));
            text.clear();
            AppendEscaped(text, section);
            text += '|';
            sectionPrefix = m_texts.store(text);
        }
        if (!table.hasRowKey(row))
            continue;
        text.clear();
        converter.appendUtf8(text, table.cell(TranslationTable::ItemColumn, row));
        const std::string_view item = m_texts.store(text);
        text.assign(sectionPrefix);
        AppendEscaped(text, item);
        const std::string_view context = uniqueContext(text);
        m_rows.emplace(context, row);
        m_entries.push_back({row, context, section, item});
    }
}

std::string_view PoContexts::uniqueContext(std::string& candidate)
{
    if (!m_rows.contains(candidate))
        return m_texts.store(candidate);
    const std::string_view base = m_texts.store(candidate);
    // Starting from the last number given to this base keeps an item that
    // repeats many times from trying every number again.
    int& repeat = m_lastRepeat.try_emplace(base, 1).first->second;
    // The second "a|b" becomes "a|b#2" and the third "a|b#3". If an earlier item is itself named
    // "b#2", that number is passed over.
    for (;;) {
        candidate.assign(base);
        candidate += '#';
        candidate += std::to_string(++repeat);
        if (!m_rows.contains(candidate))
            return m_texts.store(candidate);
    }
}

std::optional<int> PoContexts::findRow(std::string_view context) const
{
    const auto found = m_rows.find(context);
    if (found == m_rows.end())
        return std::nullopt;
    return found->second;
}

// Escaping keeps the separator unambiguous: section "a|b" with item "c" gives "a\|b|c", while
// section "a" with item "b|c" gives "a|b\|c".
void PoContexts::AppendEscaped(std::string& out, std::string_view name)
{
    for (const char c : name) {
        if (c == '|' || c == '\\')
            out += '\\';
        out += c;
    }
}
