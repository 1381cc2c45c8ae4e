/*
 * Builds language files in memory from nothing but an item count, a version and a kind of text, so
 * equal arguments give equal item lines. The public functions choose a version and pass it to
 * MakeVersion, which lays out the sections and has AppendItemLine compose each line. Original and
 * translation get the same keys in the same order, which lets the two be matched; the new original
 * departs from them where ChangeOf says so.
 */
#include "LangPairGenerator.h"

#include "FileBytes.h"
#include "LangFileBuilder.h"

#include <algorithm>

namespace LangPairGenerator {

namespace {

constexpr int ItemsPerSection = 50;

enum class Version
{
    Original,
    Translation,
    NewOriginal
};

// What the new original does to an item, by its number.
enum class Change
{
    None,
    RenamedKey,
    ChangedSource,
    RenamedKeySimilarSource
};

// Numbers items across the whole file: section 2, item 7 is number 107, remainder 7, so its key is
// renamed. As a section holds fifty items, the changes fall in even-numbered sections.
Change ChangeOf(Version version, int section, int item)
{
    if (version != Version::NewOriginal || item == 0)
        return Change::None;
    switch ((section * ItemsPerSection + item) % 100) {
    case 7:
        return Change::RenamedKey;
    case 13:
        return Change::ChangedSource;
    case 29:
        return Change::RenamedKeySimilarSource;
    default:
        return Change::None;
    }
}

void AppendUserInterfaceText(std::string& content, int item, bool translated, const std::string& id)
{
    if (!translated) {
        content += item % 2 == 0 ? "=&Open item %d of %s " : "=O&pen item %d of %s ";
        content += id + ":";
        return;
    }
    content += "=Eintrag %d von %s " + id;
    // The literal is split because a hex escape takes in every hex digit after it, and the f's of
    // "ffnen" are such digits. In the other branch the & ends the escape.
    content += item % 10 == 7 ? " \xF6"
                                "ffnen"
                              : " \xF6&ffnen";
    content += item % 10 == 3 ? "" : ":";
}

void AppendItemLine(std::string& content, Version version, bool resStrings, int section, int item,
                    Texts texts)
{
    const Change change = ChangeOf(version, section, item);
    const bool renamed = change == Change::RenamedKey || change == Change::RenamedKeySimilarSource;
    const std::string id = std::to_string(section) + "_" + std::to_string(item);
    // Tested before the item number, so item 0 of the last section gets a numbered key, not
    // ".Caption".
    if (resStrings)
        content += (renamed ? "SRenamed" : "SMessage") + id;
    else if (item == 0)
        content += ".Caption";
    else
        content += (renamed ? "Renamed" : "Control") + std::to_string(item) + "." +
                   static_cast<char>(1 + item % 6);
    if (texts == Texts::UserInterface) {
        AppendUserInterfaceText(content, item, version == Version::Translation, id);
        return;
    }
    if (version == Version::Translation)
        content += "=Uebersetzter Text ";
    else if (change == Change::ChangedSource)
        content += "=Changed text ";
    else if (change == Change::RenamedKeySimilarSource)
        content += "=Original texts ";
    else
        content += "=Original text ";
    content += id;
}

std::string MakeVersion(int items, Version version, Texts texts = Texts::Plain)
{
    LangFileBuilder file(version == Version::Translation ? "Deutsch" : "English");
    file.reserve(static_cast<std::size_t>(items) * 48);
    std::string line;
    // Rounds up: 120 items make sections of 50, 50 and 20. The last one is ".ResStrings", so up to
    // fifty items give that section alone.
    const int sections = (items + ItemsPerSection - 1) / ItemsPerSection;
    for (int section = 0; section < sections; ++section) {
        const bool resStrings = section == sections - 1;
        file.section(resStrings ? ".ResStrings" : "FormNumber" + std::to_string(section));
        const int count = std::min(ItemsPerSection, items - section * ItemsPerSection);
        for (int item = 0; item < count; ++item) {
            // AppendItemLine only appends, so the previous item must be cleared first.
            line.clear();
            AppendItemLine(line, version, resStrings, section, item, texts);
            file.line(line);
        }
    }
    return std::move(file).bytes();
}

} // namespace

std::string MakeFile(int items, bool translated, Texts texts)
{
    return MakeVersion(items, translated ? Version::Translation : Version::Original, texts);
}

std::string MakeNewOriginal(int items)
{
    return MakeVersion(items, Version::NewOriginal);
}

void WritePair(int items, const std::string& original, const std::string& destination, Texts texts)
{
    LangFixtures::WriteFile(original, MakeFile(items, false, texts));
    LangFixtures::WriteFile(destination, MakeFile(items, true, texts));
}

void WriteNewOriginal(int items, const std::string& newOriginal)
{
    LangFixtures::WriteFile(newOriginal, MakeNewOriginal(items));
}

} // namespace LangPairGenerator
