/*
 * Finds repeated item names per section by comparing hashes, so that no name outlives its line.
 */
#include "ItemNameSurvey.h"

#include "ShortTextHash.h"

#include <algorithm>
#include <cstdint>
#include <string>

namespace ItemNameSurvey {

std::vector<bool> DistinctNamesBySection(const Lang::LangBody& body,
                                         const Lang::SectionIndex& sections)
{
    std::vector<bool> distinct;
    distinct.reserve(sections.size());
    Lang::LineList lines;
    std::string itemName;
    std::vector<std::uint64_t> hashes;
    for (const Lang::SectionEntry& section : sections) {
        Lang::GetSectionLines(section, body, lines);
        hashes.clear();
        for (const std::string_view line : lines) {
            std::string_view value;
            bool hasEquals = false;
            // Lines that do not decode as items add no hash and cannot make a section false.
            if (Lang::DecodeItemLine(section.name, line, itemName, value, hasEquals))
                hashes.push_back(ShortTextHash(itemName));
        }
        // Sorting puts equal hashes side by side: 7, 3, 7 becomes 3, 7, 7 and gives false. No
        // hashes at all give true.
        std::sort(hashes.begin(), hashes.end());
        distinct.push_back(std::adjacent_find(hashes.begin(), hashes.end()) == hashes.end());
    }
    return distinct;
}

} // namespace ItemNameSurvey
