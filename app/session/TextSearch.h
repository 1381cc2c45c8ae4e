// Finds a text in the rows of the translation table, as the rows are shown:
// decoded with the cells' code page, case-insensitive in the Unicode sense
// unless asked otherwise. In single-byte code pages the search runs on the
// bytes with a folding table built from the code page, so that a search of a
// million rows decodes nothing.
#pragma once

#include <QString>
#include <array>
#include <optional>
#include <string>
#include <string_view>

class CodePage;
class TranslationSession;

class TextSearch
{
public:
    enum Field
    {
        SourceField = 1,
        TranslationField = 2,
        ItemField = 4,
        SectionField = 8,
    };

    struct Query
    {
        QString text;
        int fields = SourceField | TranslationField;
        bool matchCase = false;

        bool operator==(const Query&) const = default;
    };

    explicit TextSearch(const TranslationSession& session);

    void setQuery(const Query& query);
    const Query& query() const { return m_query; }
    bool isEmpty() const { return m_query.text.isEmpty() || m_query.fields == 0; }

    // Whether any of the query's fields of a table row holds the text.
    bool matches(int row) const;
    // `translation` with every match replaced.
    QString replaced(const QString& translation, const QString& replacement) const;

private:
    bool cellMatches(std::string_view bytes) const;
    Qt::CaseSensitivity caseSensitivity() const;

    const TranslationSession& m_session;
    Query m_query;
    // Byte search, in single-byte code pages only: each byte's folded form
    // and the folded needle. No needle: the text cannot occur at all.
    bool m_searchBytes = false;
    std::array<unsigned char, 256> m_fold{};
    std::optional<std::string> m_needle;
};
