// Which section a row lies in, looked up row by row and walked in order.
#include "TableSections.h"

#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace {

// The rows run from `first` up to, but not including, `end`. The name is a string of its own, so
// collected spans do not depend on the table's text.
struct Span
{
    int index;
    int first;
    int end;
    std::string name;
    bool operator==(const Span&) const = default;
    friend std::ostream& operator<<(std::ostream& out, const Span& span)
    {
        return out << "{" << span.index << ", " << span.first << ", " << span.end << ", \""
                   << span.name << "\"}";
    }
};

Span spanOf(const TableSection& section)
{
    return {section.index, section.first, section.end, std::string(section.name)};
}

struct Case
{
    const char* what;
    int rows;
    // Pairs of a row and the name put into its section cell; the other rows get none.
    std::vector<std::pair<int, std::string>> sectionStarts;
    std::vector<Span> sections; // in row order
};

// The expected spans serve twice: the walk must give exactly these in order, and the lookup of
// each row must give the span that covers it.
TEST(TableSectionsTest, EveryRowLiesInTheSectionTheWalkGives)
{
    constexpr int None = TableSections::None;
    const Case cases[] = {
        {"rows before the first section",
         6,
         {{2, "A"}, {4, "B"}},
         {{None, 0, 2, ""}, {0, 2, 4, "A"}, {1, 4, 6, "B"}}},
        {"a section on the first row", 4, {{0, "A"}, {3, "B"}}, {{0, 0, 3, "A"}, {1, 3, 4, "B"}}},
        {"no section at all", 3, {}, {{None, 0, 3, ""}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TranslationTable table;
        table.raiseRowCount(c.rows);
        // With 6 rows and starts at 2 and 4, the spans become 0 to 2 without a section, 2 to 4 and
        // 4 to 6.
        for (const auto& [row, name] : c.sectionStarts)
            table.setCell(TranslationTable::SectionColumn, row, name);

        std::vector<Span> walked;
        TableSections::forEach(
            table, [&](const TableSection& section) { walked.push_back(spanOf(section)); });
        EXPECT_EQ(walked, c.sections);
        for (const Span& section : c.sections) {
            for (int row = section.first; row < section.end; ++row)
                EXPECT_EQ(spanOf(TableSections::of(table, row)), section) << "row " << row;
        }
    }
}

} // namespace
