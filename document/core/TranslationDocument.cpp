/*
 * Fills a table from an original language file, matches a destination file's items to its rows by
 * section and item name, and composes the saved file from the table. Loading an original starts
 * the table afresh, so it has to come before the merge of a destination, which changes the
 * translation column alone. Cells are views into the loaded bodies, so each body is shared with
 * the table before a cell is set from it. Opening, merging and counting lost translations rely on
 * one row index, rebuilt when it is out of date. A merge that throws puts back the translations,
 * and the destination's name and header where it ran under new ones.
 */
#include "TranslationDocument.h"

#include "BackgroundLoad.h"
#include "SafeFileWriter.h"

#include <algorithm>
#include <new>
#include <utility>

namespace {

DocumentMessage InvalidItemMessage(std::string_view sectionName, std::string_view line)
{
    // QT_TRANSLATE_NOOP only marks the text for extraction, so the format stays English here and
    // its arguments travel beside it. The section name is passed twice: once for %1 and once as
    // the section the message is about.
    return DocumentMessage::worded(
        {QT_TRANSLATE_NOOP("DocumentMessages", "Invalid lang file item: \r\nIn: \r\n%1\r\n%2"),
         {std::string(sectionName), std::string(line)}},
        sectionName);
}

DocumentMessage MissingSectionMessage(std::string_view sectionName)
{
    return DocumentMessage::worded(
        {QT_TRANSLATE_NOOP("DocumentMessages", "Can not find \"%1\" in original file"),
         {std::string(sectionName)}},
        sectionName);
}

DocumentMessage MissingItemMessage(std::string_view sectionName, std::string_view itemName)
{
    return DocumentMessage::worded(
        {QT_TRANSLATE_NOOP("DocumentMessages", "Can not find original item: %1"),
         {std::string(itemName)}},
        sectionName, itemName);
}

// Points a document's messages to another sink while it lives.
class SinkRedirect
{
public:
    // The exchange saves the old sink and installs the new one in a single step. m_sink refers to
    // the document's own pointer, so the document must outlive this object.
    SinkRedirect(MessageSink*& sink, MessageSink& target)
        : m_sink(sink), m_own(std::exchange(sink, &target))
    {}
    // Runs on an exception as well, so a merge that throws still leaves the document with its own
    // sink.
    ~SinkRedirect() { m_sink = m_own; }
    SinkRedirect(const SinkRedirect&) = delete;
    SinkRedirect& operator=(const SinkRedirect&) = delete;

private:
    MessageSink*& m_sink;
    MessageSink* m_own;
};

// One load of a file: the body and index that LoadLangFile makes.
struct LoadedFile
{
    // The body is shared because the table and even a second document may hold it; the section
    // index has one owner and is copied for another.
    std::shared_ptr<Lang::LangBody> body = std::make_shared<Lang::LangBody>();
    std::unique_ptr<Lang::SectionIndex> sections = std::make_unique<Lang::SectionIndex>();

    bool load(const std::string& fileName, Lang::LangFileHeader& header, Lang::FileSystem& files)
    {
        return Lang::LoadLangFile(fileName, header, *body, *sections, files);
    }
};

// Sends the pieces of the written file to `append`, in order: the header,
// then each run of rows from a non-empty column 0 to the next as a section.
template <typename Append>
void ComposeImage(const Lang::LangFileHeader& header, const TranslationTable& table, Append append)
{
    // Writes the rows from `first` up to but not including `end`, so neighbouring sections can use
    // the same boundary row without writing it twice.
    const auto appendItems = [&table, &append](int first, int end) {
        for (int row = first; row < end; ++row) {
            // A row without a key, the table's empty row, has no item to write.
            if (!table.hasRowKey(row))
                continue;
            // The row key is written, not the item column, because for compact lines that column
            // shows a name that differs from the key in the file.
            append(table.rowKey(row));
            append("=");
            append(table.cell(TranslationTable::TranslationColumn, row));
            append("\r\n");
        }
    };
    append(std::string_view(reinterpret_cast<const char*>(header.data()), header.size()));
    const std::vector<int>& starts = table.sectionRows();
    const int rows = table.rowCount();
    appendItems(0, starts.empty() ? rows : starts.front()); // rows outside every section
    // With starts {0, 3} and five rows, the first section gets rows 0 to 2 and the second rows 3
    // and 4: the last one ends at the row count.
    for (std::size_t i = 0; i < starts.size(); ++i) {
        const std::string_view name = table.cell(TranslationTable::SectionColumn, starts[i]);
        append(Lang::MakeSectionStart(name));
        appendItems(starts[i], i + 1 < starts.size() ? starts[i + 1] : rows);
        append(Lang::MakeSectionEnd(name));
    }
}

} // namespace

TranslationDocument::TranslationDocument(MessageSink& messages, Lang::FileSystem& files)
    : m_messages(&messages), m_files(files)
{}

TranslationTable& TranslationDocument::table()
{
    return m_table;
}

const TranslationTable& TranslationDocument::table() const
{
    return m_table;
}

bool TranslationDocument::OpenLgbFile(const std::string& path)
{
    // The header is read into a local, so a refused path leaves the document's state untouched.
    Lang::LangFileHeader header{};
    if (!Lang::IsLangFile(path, header, m_files))
        return false;
    m_origFileName = path;
    m_destFileName = path;
    m_origHeader = header;
    m_destHeader = header;
    LoadOriginal();
    // LoadOriginal returns nothing; a null m_origData is how its failure shows. The destination is
    // then loaded on its own, and the table keeps its rows.
    if (!m_origData) {
        LoadDestination();
        return true;
    }
    // The file is read once for both: its body backs the translations, too.
    FreeLangData(2);
    // The load was handed m_origHeader by reference, so the destination's copy is taken again
    // afterwards.
    m_destHeader = m_origHeader;
    MergeDestination(m_origData, std::make_unique<Lang::SectionIndex>(*m_origSections));
    return true;
}

bool TranslationDocument::OpenOriginalFile(const std::string& path)
{
    Lang::LangFileHeader header{};
    if (!Lang::IsLangFile(path, header, m_files))
        return false;
    OpenCheckedOriginal(path, header);
    return true;
}

void TranslationDocument::OpenCheckedOriginal(const std::string& path,
                                              const Lang::LangFileHeader& header)
{
    m_origFileName = path;
    m_origHeader = header;
    // A save tests the destination header's magic, so taking over the original's header lets the
    // table be saved before a destination has been opened.
    m_destHeader = header;
    LoadOriginal();
}

bool TranslationDocument::OpenDestinationFile(const std::string& path)
{
    Lang::LangFileHeader header{};
    if (!Lang::IsLangFile(path, header, m_files))
        return false;
    MergeUnderName(path, header, [this] { LoadDestination(); });
    return true;
}

std::optional<std::string> TranslationDocument::OpenFilePair(const std::string& original,
                                                             const std::string& destination)
{
    Lang::LangFileHeader header{};
    if (!Lang::IsLangFile(original, header, m_files))
        return original;
    // Started only once the original has passed its check, and before it loads, so that the two
    // loads overlap.
    BackgroundLoad destinationLoad(destination, m_files);
    OpenCheckedOriginal(original, header);
    // A refused destination leaves the original open, as two separate open calls would. The header
    // variable is reused and from here on holds the destination's.
    if (!destinationLoad.isLangFile(header))
        return destination;
    MergeUnderName(destination, header, [this, &destinationLoad] {
        FreeLangData(2);
        std::shared_ptr<Lang::LangBody> body;
        std::unique_ptr<Lang::SectionIndex> sections;
        std::vector<bool> distinctNames;
        // As in LoadDestination, a load that gives false leaves the translations in the table as
        // they are.
        if (destinationLoad.load(m_destHeader, body, sections, distinctNames))
            MergeDestination(std::move(body), std::move(sections), distinctNames);
    });
    return std::nullopt;
}

void TranslationDocument::MergeUnderName(std::string name, const Lang::LangFileHeader& header,
                                         const std::function<void()>& merge)
{
    // After the two swaps `name` and `previousHeader` hold the old values and the members the new
    // ones, which the merge reads and may update.
    Lang::LangFileHeader previousHeader = header;
    std::swap(m_destFileName, name);
    std::swap(m_destHeader, previousHeader);
    try {
        merge();
    } catch (...) {
        // Only the name and header go back here; MergeDestination has already restored the column
        // if placing the translations failed.
        m_destFileName = std::move(name);
        m_destHeader = previousHeader;
        throw;
    }
}

// Kind 1 is the original, kind 2 the destination, and other values do nothing. Only the document's
// share of the body goes: the table holds its own for the cells that view it.
void TranslationDocument::FreeLangData(int kind)
{
    if (kind == 1) {
        m_origData.reset();
        m_origSections.reset();
    } else if (kind == 2) {
        m_destData.reset();
        m_destSections.reset();
    }
}

void TranslationDocument::OpenDestinationOf(const TranslationDocument& other, MessageSink& messages)
{
    // Declared before the merge so that it lives until after it; each message of the merge
    // therefore reaches `messages`.
    const SinkRedirect redirect(m_messages, messages);
    MergeUnderName(other.m_destFileName, other.m_destHeader, [this, &other] {
        FreeLangData(2);
        // When `other` has no destination loaded, this document takes over its name and header but
        // the translations stay as they are.
        if (other.m_destData)
            MergeDestination(other.m_destData,
                             std::make_unique<Lang::SectionIndex>(*other.m_destSections));
    });
}

void TranslationDocument::LoadOriginal()
{
    FreeLangData(1);
    LoadedFile file;
    // A failed load returns before the table is reset, so the old rows stay while m_origData is
    // null.
    if (!file.load(m_origFileName, m_origHeader, m_files))
        return;
    m_origData = file.body;
    m_origSections = std::move(file.sections);
    // Nothing of an earlier original survives; dropping it first also keeps
    // its body from staying in memory beside the new one.
    m_table.reset();
    ReadOriginalRows();
}

void TranslationDocument::ReadOriginalRows()
{
    TranslationTable& table = m_table;
    const Lang::LangBody& body = *m_origData;
    const Lang::SectionIndex& sections = *m_origSections;
    // Has to precede the first setCell, since the cells set below point into this body.
    table.shareBuffer(m_origData);
    // Items stand one to a line, so the line feeds give an estimate of the rows that spares
    // regrowth; the row count itself rises only with accepted items.
    table.reserveRows(static_cast<int>(Lang::CountLineFeeds({body.data(), body.size()})));
    Lang::LineList lines;
    std::string itemName;
    int row = 0;
    for (const Lang::SectionEntry& section : sections) {
        Lang::GetSectionLines(section, body, lines);
        const int firstRow = row;
        for (const std::string_view line : lines) {
            std::string_view value;
            bool hasEquals = false;
            if (!Lang::DecodeItemLine(section.name, line, itemName, value, hasEquals))
                continue;
            // A line without "=" is reported and gets no row, so it takes no row number either.
            if (!hasEquals) {
                m_messages->showMessage(InvalidItemMessage(section.name, line));
                continue;
            }
            table.raiseRowCount(row + 1);
            // Compares with the first accepted item, not the first line: if a section's first line
            // is invalid, its name goes on the row of the second. Later rows leave column 0 empty,
            // because a name there would start a new section.
            if (row == firstRow)
                table.setCell(TranslationTable::SectionColumn, row, section.name);
            const std::string_view key = Lang::DecodedItemKey(line, value);
            table.setCell(TranslationTable::SourceColumn, row, value);
            table.setRowKey(row, key);
            // Pair and dot lines show their key; only compact lines need a copy.
            table.setCell(TranslationTable::ItemColumn, row,
                          itemName == key ? key : std::string_view(itemName));
            ++row;
        }
    }
    // With no item at all, the single row names the last section.
    if (row == 0 && !sections.empty())
        table.setCell(TranslationTable::SectionColumn, 0, sections.back().name);
}

void TranslationDocument::LoadDestination()
{
    // Unlike LoadOriginal, this does not reset the table: the rows belong to the original, and a
    // failed load leaves their translations alone.
    FreeLangData(2);
    LoadedFile file;
    if (!file.load(m_destFileName, m_destHeader, m_files))
        return;
    MergeDestination(std::move(file.body), std::move(file.sections));
}

void TranslationDocument::MergeDestination(std::shared_ptr<Lang::LangBody> body,
                                           std::unique_ptr<Lang::SectionIndex> sections,
                                           const std::vector<bool>& distinctNames)
{
    m_destData = std::move(body);
    m_destSections = std::move(sections);
    // Locked before m_mergedBody is replaced, which keeps the earlier body alive through the
    // merge, so that its address can be compared and released at the end.
    const std::shared_ptr<const Lang::LangBody> previousBody = m_mergedBody.lock();
    m_table.shareBuffer(m_destData);
    m_mergedBody = m_destData;

    // Running out of memory part-way puts the translations back as they were.
    const TranslationTable::SavedTranslations before = m_table.saveTranslations();
    try {
        placeTranslations(distinctNames);
    } catch (...) {
        // The exception goes on to the caller after this, so MergeUnderName can put back the name
        // and header too.
        m_table.restoreTranslations(before);
        throw;
    }
    m_rowIndex.reset(); // built for this merge only
    // Column 3 now keeps views into this body; what an earlier merge left
    // there and this one did not overwrite is copied, so its body can go,
    // unless it is the original's, read once for both.
    if (previousBody != m_destData && previousBody != m_origData)
        m_table.releaseBuffer(previousBody.get());
}

void TranslationDocument::placeTranslations(const std::vector<bool>& distinctNames)
{
    m_unplacedTranslations = 0;
    WalkItems(
        *m_destData, *m_destSections, distinctNames,
        [this](int row, std::string_view value) {
            // An empty value is stored as well, so an item the destination holds without a
            // translation clears what an earlier merge put in its row.
            m_table.setCell(TranslationTable::TranslationColumn, row, value);
        },
        [this](std::string_view sectionName) {
            m_messages->showMessage(MissingSectionMessage(sectionName));
        },
        [this](std::string_view sectionName, std::string_view itemName, std::string_view value,
               bool sectionFound) {
            // A section without a row was reported as a whole.
            if (sectionFound)
                m_messages->showMessage(MissingItemMessage(sectionName, itemName));
            // Adds 1 for an item with a translation and 0 for an empty one, also in sections
            // reported as a whole: a missing section with three translated items and one empty
            // item gives one message and adds 3.
            m_unplacedTranslations += !value.empty();
        });
}

// Works on a body and header of its own and only reads the table, so nothing of the open
// destination changes; at most the row index is rebuilt.
TranslationDocument::LostTranslations
TranslationDocument::CountLostTranslations(const std::string& path) const
{
    LostTranslations lost;
    Lang::LangFileHeader header{};
    if (!Lang::IsLangFile(path, header, m_files))
        return lost;
    LoadedFile file;
    if (!file.load(path, header, m_files))
        return lost;
    WalkItems(
        *file.body, *file.sections, {},
        [this, &lost](int row, std::string_view value) {
            // Counts a translation in the file whose row is empty in the table. A row with a
            // different translation is not counted, since the save replaces that text and does not
            // empty it.
            lost.emptied +=
                !value.empty() && m_table.cell(TranslationTable::TranslationColumn, row).empty();
        },
        [](std::string_view) {},
        [&lost](std::string_view, std::string_view, std::string_view value, bool) {
            lost.withoutRow += !value.empty();
        });
    return lost;
}

// Shared by the merge and the count of lost translations, which differ only in their callbacks, so
// both match items to rows by the same rules.
template <typename Placed, typename MissingSection, typename Unplaced>
void TranslationDocument::WalkItems(const Lang::LangBody& body, const Lang::SectionIndex& sections,
                                    const std::vector<bool>& distinctNames, Placed placed,
                                    MissingSection missingSection, Unplaced unplaced) const
{
    Lang::LineList lines;
    std::string itemName;
    for (std::size_t i = 0; i < sections.size(); ++i) {
        const Lang::SectionEntry& section = sections[i];
        int sectionRow = 0;
        const bool sectionFound = FindSectionRow(section.name, sectionRow);
        // The merge changes column 3 only, so the index stays current.
        const RowIndex& index = CurrentRowIndex();
        RowIndex::SectionWalk walk;
        // `distinctNames` runs parallel to `sections`. An empty or shorter vector reads as false,
        // meaning that the names are not known to be distinct.
        if (sectionFound)
            walk = index.walkSection(sectionRow, i < distinctNames.size() && distinctNames[i]);
        else
            missingSection(section.name);
        Lang::GetSectionLines(section, body, lines);
        for (const std::string_view line : lines) {
            std::string_view value;
            bool hasEquals = false;
            if (!Lang::DecodeItemLine(section.name, line, itemName, value, hasEquals))
                continue;
            // Without a section row no lookup is made: each item of that section goes to
            // `unplaced` with `sectionFound` false.
            const std::optional<int> itemRow =
                sectionFound ? index.findItem(itemName, walk) : std::nullopt;
            if (itemRow)
                placed(*itemRow, value);
            else
                unplaced(section.name, itemName, value, sectionFound);
        }
    }
}

const RowIndex& TranslationDocument::CurrentRowIndex() const
{
    // Built on first use and again once the table has outdated it, even from const methods. The
    // reference returned is good only until the next rebuild, or until the end of a merge, which
    // drops the index.
    if (!m_rowIndex || !m_rowIndex->isCurrent())
        m_rowIndex = std::make_unique<RowIndex>(m_table);
    return *m_rowIndex;
}

bool TranslationDocument::FindSectionRow(std::string_view sectionName, int& sectionRow) const
{
    const std::optional<int> found = CurrentRowIndex().findSection(sectionName);
    // When nothing is found, `sectionRow` keeps the caller's value, so the result has to be tested
    // first.
    if (found)
        sectionRow = *found;
    return found.has_value();
}

bool TranslationDocument::FindItemRow(std::string_view itemName, int sectionRow, int& itemRow) const
{
    // A single lookup passes the section's row itself; WalkItems passes a walk that it keeps from
    // item to item.
    const std::optional<int> found = CurrentRowIndex().findItem(itemName, sectionRow);
    if (found)
        itemRow = *found;
    return found.has_value();
}

TranslationDocument::SaveOutcome TranslationDocument::SB_savedestClick()
{
    // Tested before the name, so that the caller does not ask the user for a file name when there
    // is nothing to write.
    if (Lang::HeaderMagic(m_destHeader) != Lang::LangFileMagic)
        return SaveOutcome::NothingToSave;
    if (m_destFileName.empty())
        return SaveOutcome::NoFileName;
    SafeFileWriter::ReplaceFile(
        m_destFileName, [this](OutputBuffer& buffer) { ComposeDestination(buffer); }, m_files);
    return SaveOutcome::Written;
}

void TranslationDocument::ComposeDestination(OutputBuffer& buffer) const
{
    ComposeImage(m_destHeader, m_table,
                 [&buffer](std::string_view piece) { buffer.append(piece); });
}

TranslationDocument::FileImage TranslationDocument::DestinationImage() const
{
    std::size_t size = 0;
    // The first pass only adds up the sizes and the second copies the pieces, so the image is
    // allocated once at its exact size. Both passes see the same table, which makes the sizes
    // agree.
    ComposeImage(m_destHeader, m_table, [&size](std::string_view piece) { size += piece.size(); });
    FileImage image;
    image.reserve(size);
    ComposeImage(m_destHeader, m_table, [&image](std::string_view piece) {
        image.insert(image.end(), piece.begin(), piece.end());
    });
    return image;
}

std::string TranslationDocument::WithDefaultExtension(std::string fileName)
{
    const std::size_t slash = fileName.rfind('/');
    // The search for "." starts after the last slash, so a dot in a directory does not count:
    // "/tmp.d/english" becomes "/tmp.d/english.lgb", while "/tmp.d/english.txt" stays as it is.
    // Without a slash the whole string is the name.
    const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    if (fileName.find('.', nameStart) == std::string::npos)
        fileName += ".lgb";
    return fileName;
}
