// The translation document: the table plus the state of the original and the
// destination file, the loaders that fill the table and the writer that turns
// it back into a language file. Free of widgets, so the window and lgbtool
// drive the same code.
#pragma once

#include "Lang.h"
#include "LargeAllocator.h"
#include "MessageText.h"
#include "OutputBuffer.h"
#include "RowIndex.h"
#include "TranslationTable.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A message of a load, merge or command on the table, with what it is
// about: the names of its section and item as the file has them (empty when
// it is about none) and the table row it concerns (-1 for none). `text` is
// English; `wording`, when it has a format, words it in another language.
struct DocumentMessage
{
    std::string text;
    std::string section{};
    std::string item{};
    int row = -1;
    MessageText wording{};

    static DocumentMessage worded(MessageText wording, std::string_view section = {},
                                  std::string_view item = {}, int row = -1)
    {
        std::string text = wording.english();
        return {std::move(text), std::string(section), std::string(item), row, std::move(wording)};
    }

    // The same message whatever words it; the wording follows from the text.
    bool operator==(const DocumentMessage& other) const
    {
        return text == other.text && section == other.section && item == other.item &&
               row == other.row;
    }
};

// Receives the messages of a load or merge, one call per message, in order.
class MessageSink
{
public:
    virtual ~MessageSink() = default;
    virtual void showError(const std::string& text) = 0;
    // A sink that shows texts alone takes the message's text.
    virtual void showMessage(const DocumentMessage& message) { showError(message.text); }
};

class TranslationDocument
{
public:
    enum class SaveOutcome
    {
        Written,
        NoFileName, // the caller asks the user for one first
        NothingToSave
    };
    // Files are read and written through `files`.
    explicit TranslationDocument(MessageSink& messages,
                                 Lang::FileSystem& files = Lang::RealFileSystem());
    TranslationDocument(const TranslationDocument&) = delete;
    TranslationDocument& operator=(const TranslationDocument&) = delete;

    TranslationTable& table();
    const TranslationTable& table() const;

    // The open commands without their dialogs: false when `path` is not a
    // language file, in which case nothing changes. Lang::StreamError passes
    // through.
    bool OpenLgbFile(const std::string& path); // original and destination
    bool OpenOriginalFile(const std::string& path);
    bool OpenDestinationFile(const std::string& path);
    // OpenOriginalFile(original) and then OpenDestinationFile(destination),
    // with the same table, messages and exceptions, but the destination is
    // read on a second thread while the original loads. Returns the path
    // that one of them refused, if any.
    std::optional<std::string> OpenFilePair(const std::string& original,
                                            const std::string& destination);
    // Merges the destination `other` opened, as OpenDestinationFile of its
    // file would, without reading the file again: the two share its body.
    // The merge's messages go to `messages` instead of the document's sink.
    void OpenDestinationOf(const TranslationDocument& other, MessageSink& messages);
    MessageSink& messageSink() const { return *m_messages; }

    // How many of the last merged destination's items with a translation
    // found no row: a save of the table drops them.
    int UnplacedTranslations() const { return m_unplacedTranslations; }
    // What a save over the language file `path` as it is now would lose of
    // its translations, without merging it: those of items the table has no
    // row for, and those whose row holds no translation (as after opening
    // another original under its name). Nothing when it is not a language
    // file; Lang::StreamError passes.
    struct LostTranslations
    {
        int withoutRow = 0;
        int emptied = 0;
        int total() const { return withoutRow + emptied; }
    };
    LostTranslations CountLostTranslations(const std::string& path) const;

    void FreeLangData(int kind);
    void LoadOriginal();
    void LoadDestination();
    bool FindSectionRow(std::string_view sectionName, int& sectionRow) const;
    bool FindItemRow(std::string_view itemName, int sectionRow, int& itemRow) const;

    // The writer: writes FDestFileName. Throws Lang::StreamError when the
    // file cannot be written; the old file is then left exactly as it was.
    SaveOutcome SB_savedestClick();

    // Appends the language file the writer makes of FDestHeader and the table.
    void ComposeDestination(OutputBuffer& buffer) const;
    // The same file as one image.
    using FileImage = std::vector<char, LargeAllocator<char>>;
    FileImage DestinationImage() const;
    // A chosen destination name whose final component has no "." gets ".lgb".
    static std::string WithDefaultExtension(std::string fileName);

    const std::string& FOrigFileName() const { return m_origFileName; }
    const std::string& FDestFileName() const { return m_destFileName; }
    // An empty name makes the next save ask for one.
    void setDestFileName(std::string fileName) { m_destFileName = std::move(fileName); }
    const Lang::LangFileHeader& FOrigHeader() const { return m_origHeader; }
    void setOrigHeader(const Lang::LangFileHeader& header) { m_origHeader = header; }
    const Lang::LangFileHeader& FDestHeader() const { return m_destHeader; }
    void setDestHeader(const Lang::LangFileHeader& header) { m_destHeader = header; }
    const Lang::LangBody* FOrigData() const { return m_origData.get(); }
    const Lang::LangBody* FDestData() const { return m_destData.get(); }
    const Lang::SectionIndex* FOrigSections() const { return m_origSections.get(); }
    const Lang::SectionIndex* FDestSections() const { return m_destSections.get(); }

private:
    // OpenOriginalFile of a file IsLangFile took, with the header it read.
    void OpenCheckedOriginal(const std::string& path, const Lang::LangFileHeader& header);
    void ReadOriginalRows();
    // Runs a merge under the destination's new name and header; a merge that
    // throws puts the previous ones back.
    void MergeUnderName(std::string name, const Lang::LangFileHeader& header,
                        const std::function<void()>& merge);
    // The merge of a loaded destination into the table. `distinctNames`
    // holds ItemNameSurvey's answer for its sections, if known.
    void MergeDestination(std::shared_ptr<Lang::LangBody> body,
                          std::unique_ptr<Lang::SectionIndex> sections,
                          const std::vector<bool>& distinctNames = {});
    // Stores each destination item's value in its row, reporting the items
    // and sections that have none.
    void placeTranslations(const std::vector<bool>& distinctNames);
    // Finds the row of each item of a destination body: `placed(row, value)`
    // for an item with one; `missingSection(name)` for a section without a
    // row, then `unplaced(sectionName, itemName, value, sectionFound)` for
    // each item without one.
    template <typename Placed, typename MissingSection, typename Unplaced>
    void WalkItems(const Lang::LangBody& body, const Lang::SectionIndex& sections,
                   const std::vector<bool>& distinctNames, Placed placed,
                   MissingSection missingSection, Unplaced unplaced) const;
    const RowIndex& CurrentRowIndex() const;

    std::string m_origFileName;
    std::string m_destFileName;
    Lang::LangFileHeader m_origHeader{};
    Lang::LangFileHeader m_destHeader{};
    // Shared with the table, whose cells are views into the loaded bodies.
    std::shared_ptr<Lang::LangBody> m_origData;
    std::shared_ptr<Lang::LangBody> m_destData;
    std::unique_ptr<Lang::SectionIndex> m_origSections;
    std::unique_ptr<Lang::SectionIndex> m_destSections;
    MessageSink* m_messages;
    Lang::FileSystem& m_files;
    TranslationTable m_table;
    mutable std::unique_ptr<RowIndex> m_rowIndex;
    std::weak_ptr<const Lang::LangBody> m_mergedBody;
    int m_unplacedTranslations = 0;
};
