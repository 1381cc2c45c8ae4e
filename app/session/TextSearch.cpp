/*
 * Tests table rows against one query at a time and replaces matches in a translation's text.
 * setQuery() has to come first: it chooses whether cellMatches() compares raw bytes through a
 * folding table or decodes each cell. The table and the needle are made from the session's code
 * page at that moment, so another code page calls for setQuery() again.
 */
#include "TextSearch.h"

#include "TableSections.h"
#include "TranslationSession.h"

#include <algorithm>

namespace {

// Every name outside this list counts as single-byte. In a multi-byte page a byte match could
// begin in the middle of a character, so those cells are decoded instead.
bool isSingleByte(const CodePage& codePage)
{
    for (const char* multiByte : {"windows-932", "windows-936", "windows-949", "windows-950"}) {
        if (codePage.name() == multiByte)
            return false;
    }
    return true;
}

QString folded(const QString& text, bool matchCase)
{
    return matchCase ? text : text.toCaseFolded();
}

} // namespace

TextSearch::TextSearch(const TranslationSession& session) : m_session(session) {}

void TextSearch::setQuery(const Query& query)
{
    m_query = query;
    const CodePage& codePage = m_session.codePage();
    m_searchBytes = isSingleByte(codePage);
    if (!m_searchBytes)
        return;
    for (int byte = 0; byte < 256; ++byte) {
        const std::string original(1, char(byte));
        // A byte stands for itself when its folded form is not one byte in this page. In an
        // ASCII-based page without matchCase, 'A' (65) gets 97, the same as 'a'.
        const auto foldedByte = codePage.encode(folded(codePage.decode(original), query.matchCase));
        m_fold[std::size_t(byte)] = foldedByte && foldedByte->size() == 1
                                        ? (unsigned char)(*foldedByte)[0]
                                        : (unsigned char)byte;
    }
    m_needle = codePage.encode(folded(query.text, query.matchCase));
    if (m_needle) {
        // cellMatches() folds only the cell's bytes, so the needle must already hold values from
        // the same table.
        for (char& byte : *m_needle)
            byte = char(m_fold[(unsigned char)byte]);
    }
}

Qt::CaseSensitivity TextSearch::caseSensitivity() const
{
    return m_query.matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
}

bool TextSearch::cellMatches(std::string_view bytes) const
{
    if (!m_searchBytes)
        return m_session.codePage().decode(bytes).contains(m_query.text, caseSensitivity());
    if (!m_needle || m_needle->size() > bytes.size())
        return false;
    const auto same = [this](char cell, char needle) {
        // char may be signed: without the cast, a byte from 128 up could become a negative index.
        return m_fold[(unsigned char)cell] == (unsigned char)needle;
    };
    return std::search(bytes.begin(), bytes.end(), m_needle->begin(), m_needle->end(), same) !=
           bytes.end();
}

bool TextSearch::matches(int row) const
{
    if (isEmpty())
        return false;
    const TranslationTable& table = m_session.table();
    const auto field = [&](Field which, int column) {
        return (m_query.fields & which) && cellMatches(table.cell(column, row));
    };
    if (field(SourceField, TranslationTable::SourceColumn) ||
        field(TranslationField, TranslationTable::TranslationColumn) ||
        field(ItemField, TranslationTable::ItemColumn))
        return true;
    if (!(m_query.fields & SectionField))
        return false;
    const TableSection section = TableSections::of(table, row);
    return section.index != TableSections::None && cellMatches(section.name);
}

QString TextSearch::replaced(const QString& translation, const QString& replacement) const
{
    // Needs a query text that is not empty, since QString::replace finds an empty one at every
    // position.
    return QString(translation).replace(m_query.text, replacement, caseSensitivity());
}
