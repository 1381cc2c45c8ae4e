/*
 * Streams a translation table into an XLIFF 1.2 or 2.0 file through Qt's XML writer. WriteFile()
 * chains a Writer to the output buffer by way of BufferDevice, and Writer::write() emits the file
 * header, then takes the entries of PoContexts one by one. writeUnit() converts an entry's texts
 * into members that writeSegment() reads, and startGroup() opens and closes section groups as the
 * entries move on. A write error surfaces only after the whole document has been gone through.
 */
#include "XliffExport.h"

#include "CodePageUtf8.h"
#include "HeaderLanguage.h"
#include "PoContexts.h"
#include "SafeFileWriter.h"
#include "TableSections.h"
#include "XliffNames.h"

#include <QFile>
#include <QIODevice>
#include <QXmlStreamWriter>
#include <exception>
#include <filesystem>

namespace XliffExport {

namespace {

// Passes what the XML writer writes on to the file's buffer. A failed write
// is kept and thrown once the writer is done: Qt's frames are not to be
// unwound.
class BufferDevice : public QIODevice
{
public:
    // A QIODevice refuses writes until it is open, so it is opened before the XML writer gets it.
    explicit BufferDevice(OutputBuffer& out) : m_out(out) { open(WriteOnly | Unbuffered); }

    // To be called after the XML writer has finished; does nothing if no write failed.
    void throwIfFailed() const
    {
        if (m_failure)
            std::rethrow_exception(m_failure);
    }

protected:
    // QIODevice requires this override; -1 reports that nothing can be read.
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override
    {
        try {
            m_out.append(std::string_view(data, std::size_t(size)));
            return size;
        } catch (...) {
            // The -1 tells Qt of the error, while the exception itself waits for throwIfFailed().
            m_failure = std::current_exception();
            return -1;
        }
    }

private:
    OutputBuffer& m_out;
    std::exception_ptr m_failure;
};

QString Utf8(std::string_view text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

// Keeps the last path component only, so the directories do not end up in the exported file.
QString FileNameOf(const std::string& path)
{
    return QFile::decodeName(std::filesystem::path(path).filename().string().c_str());
}

// Any reason but SourceChanged gets the second text, even None, so callers must rule out None
// first.
const char* ReviewNote(Review reason)
{
    return reason == Review::SourceChanged
               ? "The source text changed since this translation was made: review it."
               : "Filled from the translation memory by a match below 100%: review it.";
}

// Good for one write(): the open section, the position in the section list and the id counters are
// not reset. It keeps references to the document, options and sink, which must outlive it.
class Writer
{
public:
    Writer(QIODevice& device, const TranslationDocument& document, const CodePage& codePage,
           const Options& options, MessageSink& messages)
        : m_xml(&device), m_document(document), m_table(document.table()), m_converter(codePage),
          m_options(options), m_messages(messages), m_v2(options.version == Version::V2_0)
    {}

    void write();

private:
    void startFile();
    void writeUnit(const PoContexts::Entry& entry);
    void startGroup(const PoContexts::Entry& entry);
    void writeNotes(const PoContexts::Entry& entry, const RowReview& review);
    void writeSegment(const RowReview& review);
    QString language(const QString& given, const Lang::LangFileHeader& header) const;

    QXmlStreamWriter m_xml;
    const TranslationDocument& m_document;
    const TranslationTable& m_table;
    const CodePageUtf8 m_converter;
    const Options& m_options;
    MessageSink& m_messages;
    const bool m_v2;

    // Empty until the first group opens, which differs from TableSections::None, the value for
    // rows before the first section.
    std::optional<int> m_openSection;   // whose group is open
    std::size_t m_nextSectionStart = 0; // in the table's sectionRows()
    int m_groups = 0;
    int m_units = 0;
    // The current unit's texts in UTF-8, cleared and refilled by writeUnit() for each entry.
    std::string m_source;
    std::string m_translation;
};

// A language given in the options wins over the one named in the file's header.
QString Writer::language(const QString& given, const Lang::LangFileHeader& header) const
{
    return given.isEmpty() ? LanguageCode(header, m_converter.codePage()) : given;
}

void Writer::write()
{
    m_xml.setAutoFormatting(true);
    m_xml.setAutoFormattingIndent(1);
    m_xml.writeStartDocument();
    startFile();
    const PoContexts contexts(m_table, m_converter);
    for (const PoContexts::Entry& entry : contexts.entries())
        writeUnit(entry);
    m_xml.writeEndDocument(); // closes every element still open
}

// Leaves its elements open for the groups to go into; write() closes them at the end of the
// document.
void Writer::startFile()
{
    const QString source = language(m_options.sourceLanguage, m_document.FOrigHeader());
    const QString target = language(m_options.targetLanguage, m_document.FDestHeader());
    const QString original = FileNameOf(m_document.FOrigFileName());
    if (m_v2) {
        // Declared before the element starts, so that the declaration lands on the root element.
        m_xml.writeDefaultNamespace(QStringLiteral("urn:oasis:names:tc:xliff:document:2.0"));
        m_xml.writeStartElement(QStringLiteral("xliff"));
        m_xml.writeAttribute(QStringLiteral("version"), QStringLiteral("2.0"));
        m_xml.writeAttribute(QStringLiteral("srcLang"), source);
        m_xml.writeAttribute(QStringLiteral("trgLang"), target);
        m_xml.writeStartElement(QStringLiteral("file"));
        // There is one file element per document, so a fixed id stays unique.
        m_xml.writeAttribute(QStringLiteral("id"), QStringLiteral("f1"));
        m_xml.writeAttribute(QStringLiteral("original"), original);
        // Inherited by all units, so that tools keep the blanks in the texts; 1.2 sets it on each
        // group instead.
        m_xml.writeAttribute(QStringLiteral("xml:space"), QStringLiteral("preserve"));
        return;
    }
    m_xml.writeDefaultNamespace(QStringLiteral("urn:oasis:names:tc:xliff:document:1.2"));
    m_xml.writeStartElement(QStringLiteral("xliff"));
    m_xml.writeAttribute(QStringLiteral("version"), QStringLiteral("1.2"));
    m_xml.writeStartElement(QStringLiteral("file"));
    m_xml.writeAttribute(QStringLiteral("original"), original);
    m_xml.writeAttribute(QStringLiteral("source-language"), source);
    m_xml.writeAttribute(QStringLiteral("target-language"), target);
    m_xml.writeAttribute(QStringLiteral("datatype"), QStringLiteral("plaintext"));
    m_xml.writeStartElement(QStringLiteral("body"));
}

// Opens the group of the entry's section when the entry is its first.
void Writer::startGroup(const PoContexts::Entry& entry)
{
    const std::vector<int>& starts = m_table.sectionRows();
    // Moves forward only, so entries must come in row order. With sections starting at rows 0, 5
    // and 9, an entry at row 2 gives section 0; if the next is at row 10, the loop passes 5 and 9
    // and gives section 2, and section 1 gets no group.
    int section = m_openSection.value_or(TableSections::None);
    while (m_nextSectionStart < starts.size() && starts[m_nextSectionStart] <= entry.row)
        section = int(m_nextSectionStart++);
    // An empty m_openSection equals no number, so the first entry opens a group even when it
    // stands before every section.
    if (section == m_openSection)
        return;
    if (m_openSection)
        m_xml.writeEndElement();
    m_openSection = section;
    const QString name = Utf8(XliffNames::Escaped(entry.section));
    m_xml.writeStartElement(QStringLiteral("group"));
    if (m_v2) {
        m_xml.writeAttribute(QStringLiteral("id"), QStringLiteral("g%1").arg(++m_groups));
        m_xml.writeAttribute(QStringLiteral("name"), name);
    } else {
        m_xml.writeAttribute(QStringLiteral("resname"), name);
        m_xml.writeAttribute(QStringLiteral("xml:space"), QStringLiteral("preserve"));
    }
}

void Writer::writeUnit(const PoContexts::Entry& entry)
{
    m_source.clear();
    m_converter.appendUtf8(m_source, m_table.cell(TranslationTable::SourceColumn, entry.row));
    m_translation.clear();
    m_converter.appendUtf8(m_translation,
                           m_table.cell(TranslationTable::TranslationColumn, entry.row));
    // Checked before startGroup(), so that a section whose items are all left out gets no empty
    // group, and a skipped item uses up no id.
    if (!XliffNames::XmlCanHold(m_source) || !XliffNames::XmlCanHold(m_translation)) {
        m_messages.showMessage(DocumentMessage::worded(
            {QT_TRANSLATE_NOOP("DocumentMessages",
                               "Item \"%1\" left out: XML cannot hold its control characters"),
             {std::string(entry.context)}},
            entry.section, entry.item, entry.row));
        return;
    }
    startGroup(entry);
    // The callback is optional, and is asked only about rows that have a translation.
    const RowReview review =
        m_options.reviewOf && !m_translation.empty() ? m_options.reviewOf(entry.row) : RowReview{};
    const QString context = Utf8(XliffNames::Escaped(entry.context));
    if (m_v2) {
        m_xml.writeStartElement(QStringLiteral("unit"));
        // XLIFF 2.0 allows no spaces or free text in an id, so a running number serves there and
        // the context becomes the name.
        m_xml.writeAttribute(QStringLiteral("id"), QStringLiteral("u%1").arg(++m_units));
        m_xml.writeAttribute(QStringLiteral("name"), context);
        // The order is fixed by the formats: 2.0 wants the notes before the segment, 1.2 after the
        // source and target.
        writeNotes(entry, review);
        writeSegment(review);
    } else {
        m_xml.writeStartElement(QStringLiteral("trans-unit"));
        // Here the context itself is the id, by which a unit can be told from the others.
        m_xml.writeAttribute(QStringLiteral("id"), context);
        m_xml.writeAttribute(QStringLiteral("resname"), context);
        // Without it, tools take a translation for a draft.
        if (!m_translation.empty() && review.reason == Review::None)
            m_xml.writeAttribute(QStringLiteral("approved"), QStringLiteral("yes"));
        writeSegment(review);
        writeNotes(entry, review);
    }
    m_xml.writeEndElement();
}

// The item's name, and why and against which old source the row is to be
// reviewed.
void Writer::writeNotes(const PoContexts::Entry& entry, const RowReview& review)
{
    // The item note below is written for every unit, so this element is never empty, which 2.0
    // would not allow.
    if (m_v2)
        m_xml.writeStartElement(QStringLiteral("notes"));
    const auto note = [this](const QString& text) {
        m_xml.writeTextElement(QStringLiteral("note"), text);
    };
    note(QStringLiteral("Item: ") + Utf8(XliffNames::Escaped(entry.item)));
    if (review.reason != Review::None)
        note(QString::fromLatin1(ReviewNote(review.reason)));
    // The old source has not been through writeUnit()'s XmlCanHold check, unlike the current
    // texts, so it is escaped here.
    if (review.oldSource)
        note(QStringLiteral("Old source: ") +
             Utf8(XliffNames::Escaped(m_converter.utf8(*review.oldSource))));
    if (m_v2)
        m_xml.writeEndElement();
}

// The state sits on the segment in 2.0 but on the target in 1.2. An untranslated row gets no
// target at all, and in 2.0 the state "initial", as does a translation that needs review.
void Writer::writeSegment(const RowReview& review)
{
    const bool translated = !m_translation.empty();
    if (m_v2) {
        m_xml.writeStartElement(QStringLiteral("segment"));
        m_xml.writeAttribute(QStringLiteral("state"), translated && review.reason == Review::None
                                                          ? QStringLiteral("translated")
                                                          : QStringLiteral("initial"));
    }
    m_xml.writeTextElement(QStringLiteral("source"), Utf8(m_source));
    if (translated) {
        m_xml.writeStartElement(QStringLiteral("target"));
        if (!m_v2)
            m_xml.writeAttribute(QStringLiteral("state"),
                                 review.reason == Review::None
                                     ? QStringLiteral("translated")
                                     : QStringLiteral("needs-review-translation"));
        m_xml.writeCharacters(Utf8(m_translation));
        m_xml.writeEndElement();
    }
    if (m_v2)
        m_xml.writeEndElement();
}

} // namespace

QString LanguageCode(const Lang::LangFileHeader& header, const CodePage& codePage)
{
    const auto language =
        HeaderLanguage::Named(codePage.decode(Lang::ReadHeaderField(header, Lang::LanguageField)));
    // "und" is the standard code for an undetermined language, used when the header names none
    // that is recognised.
    return language ? QLocale::languageToCode(*language) : QStringLiteral("und");
}

void WriteFile(const std::string& fileName, const TranslationDocument& document,
               const CodePage& codePage, const Options& options, MessageSink& messages)
{
    SafeFileWriter::ReplaceFile(fileName, [&](OutputBuffer& out) {
        BufferDevice device(out);
        // The Writer is a temporary, gone by the end of this statement, so a kept exception is
        // thrown with no XML writer left to unwind.
        Writer(device, document, codePage, options, messages).write();
        device.throwIfFailed();
    });
}

} // namespace XliffExport
