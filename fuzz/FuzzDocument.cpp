// Treats the input as an original and a destination language file: the
// destination starts at the first magic number after the original's header;
// without one, the input is opened as both, as "Open lgb File" does. Opens
// them with the document's open commands, writes the merged destination and
// checks, besides the sanitizers, that
// - the table and the messages equal those of a plain model of the loaders:
//   the original's items as rows in file order, each destination item on the
//   first row of its section with its name, every message in order;
// - reopening the written file gives the same sections, items, keys and
//   translations, without a message, under the destination's header.
#include "Lang.h"
#include "MemoryFile.h"
#include "Require.h"
#include "TranslationDocument.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

// One line that DecodeItemLine takes as an item.
struct ItemLine
{
    std::string itemName;
    std::string line;
    std::string value;
    bool hasEquals;
};

struct DecodedSection
{
    std::string name;
    std::vector<ItemLine> items;
};

// The item lines of every section in file order; nullopt when the file does
// not load.
std::optional<std::vector<DecodedSection>> DecodeFile(const std::string& path)
{
    Lang::LangFileHeader header{};
    Lang::LangBody body;
    Lang::SectionIndex sections;
    if (!Lang::LoadLangFile(path, header, body, sections))
        return std::nullopt;
    std::vector<DecodedSection> decoded;
    Lang::LineList lines;
    for (const Lang::SectionEntry& section : sections) {
        DecodedSection& out = decoded.emplace_back(DecodedSection{section.name, {}});
        Lang::GetSectionLines(section, body, lines);
        for (const std::string_view line : lines) {
            ItemLine item{{}, std::string(line), {}, false};
            std::string_view value;
            if (Lang::DecodeItemLine(section.name, line, item.itemName, value, item.hasEquals)) {
                item.value = value;
                out.items.push_back(std::move(item));
            }
        }
    }
    return decoded;
}

struct ModelRow
{
    std::string section;
    std::string item;
    std::string source;
    std::string translation;
    std::optional<std::string> key;
};

// The table and the messages that the open commands must give.
struct Model
{
    std::vector<ModelRow> rows{1}; // a fresh document's single empty row
    std::vector<std::string> messages;

    void loadOriginal(const std::string& path)
    {
        const std::optional<std::vector<DecodedSection>> file = DecodeFile(path);
        if (!file)
            return;
        rows.clear();
        for (const DecodedSection& section : *file) {
            bool first = true;
            for (const ItemLine& item : section.items) {
                if (!item.hasEquals) {
                    messages.push_back("Invalid lang file item: \r\nIn: \r\n" + section.name +
                                       "\r\n" + item.line);
                    continue;
                }
                // The key is the line without "=" and the value that follows it.
                const std::string key =
                    item.line.substr(0, item.line.size() - item.value.size() - 1);
                rows.push_back({first ? section.name : "", item.itemName, item.value, "", key});
                first = false;
            }
        }
        if (rows.empty())
            rows.push_back({file->empty() ? "" : file->back().name, "", "", "", std::nullopt});
    }

    void loadDestination(const std::string& path)
    {
        const std::optional<std::vector<DecodedSection>> file = DecodeFile(path);
        if (!file)
            return;
        for (const DecodedSection& section : *file) {
            const std::optional<std::size_t> sectionRow = findSection(section.name);
            if (!sectionRow) {
                messages.push_back("Can not find \"" + section.name + "\" in original file");
                continue;
            }
            for (const ItemLine& item : section.items) {
                if (const std::optional<std::size_t> row = findItem(item.itemName, *sectionRow))
                    rows[*row].translation = item.value;
                else
                    messages.push_back("Can not find original item: " + item.itemName);
            }
        }
    }

    std::optional<std::size_t> findSection(const std::string& name) const
    {
        for (std::size_t row = 0; row < rows.size(); ++row) {
            if (rows[row].section == name)
                return row;
        }
        return std::nullopt;
    }

    std::optional<std::size_t> findItem(const std::string& name, std::size_t sectionRow) const
    {
        for (std::size_t row = sectionRow; row < rows.size(); ++row) {
            if (row > sectionRow && !rows[row].section.empty())
                break;
            if (rows[row].item == name)
                return row;
        }
        return std::nullopt;
    }
};

class RecordedMessages : public MessageSink
{
public:
    void showError(const std::string& text) override { texts.push_back(text); }
    std::vector<std::string> texts;
};

void RequireTableIs(const TranslationTable& table, const std::vector<ModelRow>& rows)
{
    Require(table.rowCount() == static_cast<int>(rows.size()));
    for (int row = 0; row < table.rowCount(); ++row) {
        const ModelRow& expected = rows[static_cast<std::size_t>(row)];
        Require(table.cell(TranslationTable::SectionColumn, row) == expected.section);
        Require(table.cell(TranslationTable::ItemColumn, row) == expected.item);
        Require(table.cell(TranslationTable::SourceColumn, row) == expected.source);
        Require(table.cell(TranslationTable::TranslationColumn, row) == expected.translation);
        Require(table.hasRowKey(row) == expected.key.has_value());
        Require(table.rowKey(row) == expected.key.value_or(""));
    }
}

// What a written file must give again as an original: the sections, items
// and keys, with each keyed row's translation as its source text.
std::vector<ModelRow> WrittenRows(std::vector<ModelRow> rows)
{
    for (ModelRow& row : rows) {
        row.source = row.key ? row.translation : "";
        row.translation.clear();
    }
    return rows;
}

// A folder for the written file, on a memory file system where there is one,
// removed at exit.
class OutputFolder
{
public:
    OutputFolder()
    {
        const std::filesystem::path shm = "/dev/shm";
        const std::filesystem::path base =
            std::filesystem::is_directory(shm) ? shm : std::filesystem::temp_directory_path();
        std::string pattern = (base / "fuzz_document-XXXXXX").string();
        Require(::mkdtemp(pattern.data()) != nullptr);
        m_path = pattern;
    }
    ~OutputFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    OutputFolder(const OutputFolder&) = delete;
    OutputFolder& operator=(const OutputFolder&) = delete;

    std::string file(const char* name) const { return (m_path / name).string(); }

private:
    std::filesystem::path m_path;
};

// Opens the files as the window's and lgbtool's commands do; nullopt when one
// is refused.
std::optional<Model> Open(TranslationDocument& document, const std::string& original,
                          const std::optional<std::string>& destination)
{
    Model model;
    if (!destination) {
        if (!document.OpenLgbFile(original))
            return std::nullopt;
        model.loadOriginal(original);
        model.loadDestination(original);
        return model;
    }
    if (document.OpenFilePair(original, *destination))
        return std::nullopt;
    model.loadOriginal(original);
    model.loadDestination(*destination);
    return model;
}

void CheckRoundTrip(const std::string& written, const Lang::LangFileHeader& header,
                    const std::vector<ModelRow>& rows)
{
    RecordedMessages messages;
    TranslationDocument reopened(messages);
    Require(reopened.OpenOriginalFile(written));
    Require(messages.texts.empty());
    Require(reopened.FOrigHeader() == header);
    RequireTableIs(reopened.table(), WrittenRows(rows));
}

constexpr std::string_view Magic("\x3D\x25\x0B\x00", 4);

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static MemoryFile originalFile("original.lgb");
    static MemoryFile destinationFile("destination.lgb");
    static OutputFolder folder;
    static const std::string output = folder.file("out.lgb");

    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t split = input.find(Magic, Lang::LangFileHeaderSize);
    const std::string& original = originalFile.write(input.substr(0, split));
    const std::optional<std::string> destination =
        split == std::string_view::npos ? std::nullopt
                                        : std::optional(destinationFile.write(input.substr(split)));

    RecordedMessages messages;
    TranslationDocument document(messages);
    const std::optional<Model> model = Open(document, original, destination);
    if (!model)
        return 0;
    RequireTableIs(document.table(), model->rows);
    Require(messages.texts == model->messages);

    document.setDestFileName(output);
    Require(document.SB_savedestClick() == TranslationDocument::SaveOutcome::Written);
    CheckRoundTrip(output, document.FDestHeader(), model->rows);
    return 0;
}
