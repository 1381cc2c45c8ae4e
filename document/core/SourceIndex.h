// The item rows of the table grouped by their source text, so that a row's
// earlier translations of the same text are found without a pass over the
// table. Built once per load in linear time; translations change freely
// afterwards, since only the sources are indexed.
#pragma once

#include "TranslationTable.h"

#include <cstdint>
#include <string_view>
#include <vector>

class SourceIndex
{
public:
    struct Reuse
    {
        std::string_view translation;
        int rows; // how many rows use it
    };

    // Reads every row's source; again whenever sources change.
    void rebuild(const TranslationTable& table);

    // The distinct non-empty translations of the other rows with the same
    // source text as `row`, the most used first (ties in row order).
    std::vector<Reuse> translationsFor(const TranslationTable& table, int row) const;
    // The untranslated rows whose source text has exactly one distinct
    // translation elsewhere, each with that translation.
    std::vector<std::pair<int, std::string_view>>
    identicalFills(const TranslationTable& table) const;

private:
    static constexpr std::uint32_t NoRow = UINT32_MAX;

    // Each group of rows with one source is a ring through m_next.
    std::vector<std::uint32_t> m_next;
};
