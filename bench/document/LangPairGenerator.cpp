#include "LangPairGenerator.h"

#include "Lang.h"

#include <fstream>
#include <stdexcept>

namespace LangPairGenerator {

namespace {

constexpr int ItemsPerSection = 50;

void AppendUserInterfaceText(std::string& content, int item, bool translated, const std::string& id)
{
    if (!translated) {
        content += item % 2 == 0 ? "=&Open item %d of %s " : "=O&pen item %d of %s ";
        content += id + ":";
        return;
    }
    content += "=Eintrag %d von %s " + id;
    content += item % 10 == 7 ? " \xF6"
                                "ffnen"
                              : " \xF6&ffnen";
    content += item % 10 == 3 ? "" : ":";
}

void AppendItem(std::string& content, bool resStrings, int section, int item, bool translated,
                Texts texts)
{
    const std::string id = std::to_string(section) + "_" + std::to_string(item);
    if (resStrings)
        content += "SMessage" + id;
    else if (item == 0)
        content += ".Caption";
    else
        content += "Control" + std::to_string(item) + "." + static_cast<char>(1 + item % 6);
    if (texts == Texts::UserInterface) {
        AppendUserInterfaceText(content, item, translated, id);
    } else {
        content += translated ? "=Uebersetzter Text " : "=Original text ";
        content += id;
    }
    content += "\r\n";
}

} // namespace

std::string MakeFile(int items, bool translated, Texts texts)
{
    std::string header(Lang::LangFileHeaderSize, '\0');
    header.replace(0, 4, "\x3D\x25\x0B\x00", 4);
    header.replace(Lang::LanguageField.offset, 7, translated ? "Deutsch" : "English");

    std::string file = header;
    file.reserve(static_cast<std::size_t>(items) * 48);
    const int sections = (items + ItemsPerSection - 1) / ItemsPerSection;
    for (int section = 0; section < sections; ++section) {
        const bool resStrings = section == sections - 1;
        const std::string name =
            resStrings ? ".ResStrings" : "FormNumber" + std::to_string(section);
        file += Lang::MakeSectionStart(name);
        const int count = std::min(ItemsPerSection, items - section * ItemsPerSection);
        for (int item = 0; item < count; ++item)
            AppendItem(file, resStrings, section, item, translated, texts);
        file += Lang::MakeSectionEnd(name);
    }
    return file;
}

void WritePair(int items, const std::string& original, const std::string& destination, Texts texts)
{
    for (const bool translated : {false, true}) {
        const std::string bytes = MakeFile(items, translated, texts);
        std::ofstream file(translated ? destination : original, std::ios::binary | std::ios::trunc);
        file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!file)
            throw std::runtime_error("cannot write " + (translated ? destination : original));
    }
}

} // namespace LangPairGenerator
