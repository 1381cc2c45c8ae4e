// Which destination sections list every item name once: the promise that lets
// a merge take items in file order without an index.
#include "ItemNameSurvey.h"

#include "LangFixtures.h"

#include <gtest/gtest.h>

using namespace LangFixtures;

TEST(ItemNameSurveyTest, TellsSectionsWhoseItemNamesRepeat)
{
    const std::string body =
        Section("Distinct", {".A=1", "Btn.\x01=2", "Btn.\x02=3", ".B", "junk"}) +
        Section("DotLineTwice", {".A=1", ".B=2", ".A=3"}) +
        Section("CompactLineTwice", {"Btn.\x01=1", "Btn.\x01=2"}) +
        Section("TwoWithoutEquals", {".A", ".B"}) + // both searched under an empty name
        Section("NotItemsRepeat", {"junk", "junk", ".A=1"}) + Section("Empty", {}) +
        Section(".ResStrings", {"S=1", "T=2", "S=3"}) +
        Section(".ResStrings", {"S=1", "T=2", "s=3"});
    const Lang::LangBody loaded = BodyOf(body);
    Lang::SectionIndex sections;
    Lang::BuildSectionIndex(loaded, sections);
    ASSERT_EQ(sections.size(), 8u);

    EXPECT_EQ(ItemNameSurvey::DistinctNamesBySection(loaded, sections),
              (std::vector<bool>{true, false, false, false, true, true, false, true}));
}
