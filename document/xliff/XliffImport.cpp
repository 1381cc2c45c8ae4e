/*
 * Pulls translations out of an XLIFF stream in one forward pass and gathers them in
 * ImportedTargets, which is committed at the end. Apply() opens the file, has the Reader check the
 * root element and then walk each file element down to its units. The root comes first because it
 * settles which version's element names and segment rules apply. A unit's texts collect in one
 * reused Unit before they are matched to a table entry. Commit follows the last token, so an XML
 * error anywhere in the file returns an invalid Result instead.
 */
#include "XliffImport.h"

#include "ImportedTargets.h"
#include "XliffNames.h"

#include <QFile>
#include <QStringEncoder>
#include <QXmlStreamReader>
#include <filesystem>

namespace XliffImport {

namespace {

const QString Namespace1_2 = QStringLiteral("urn:oasis:names:tc:xliff:document:1.2");
const QString Namespace2_0 = QStringLiteral("urn:oasis:names:tc:xliff:document:2.0");

// A unit as read: its texts in UTF-8.
struct Unit
{
    std::string context;
    std::string source;
    std::string target;
    bool hasTarget = false;
    bool markupDropped = false;
};

// On well-formed input each private read method is entered with the parser on a start element and
// leaves it on the matching end element, so the caller can go on with the next sibling.
class Reader
{
public:
    // Keeps the last path component of `original`: "lang/app.lgb" is compared as "app.lgb" with
    // the "original" attributes.
    Reader(QIODevice& file, const std::string& original, TranslationTable& table,
           const CodePage& codePage)
        : m_xml(&file), m_original(QFile::decodeName(
                            std::filesystem::path(original).filename().string().c_str())),
          m_targets(table, codePage)
    {}

    // Whether the root element is XLIFF's; the XML error, if any, says why not.
    bool readRoot();
    // False when the file is not well-formed.
    bool read();
    bool hasXmlError() const { return m_xml.hasError(); }
    Result invalid(std::string error) const;
    Result invalid() const { return invalid(m_xml.errorString().toStdString()); }
    ImportedTargets& targets() { return m_targets; }

private:
    void readFile(bool first);
    void readUnit(bool ours, const QString& fileName);
    void readSegment(Unit& unit);
    void readText(std::string& out, bool& markupDropped);
    void take(const Unit& unit);

    QXmlStreamReader m_xml;
    const QString m_original;
    ImportedTargets m_targets;
    // Keeps its state between calls, so a surrogate pair split over two runs of text would still
    // convert as one character.
    QStringEncoder m_toUtf8{QStringConverter::Utf8};
    // Set by readRoot(), which must therefore run before read().
    bool m_v2 = false;
    Unit m_unit; // the one being read; kept for the memory its strings hold
};

// False without an XML error means another root name or namespace; Apply() then words the error
// itself.
bool Reader::readRoot()
{
    if (!m_xml.readNextStartElement())
        return false;
    const QStringView space = m_xml.namespaceUri();
    m_v2 = space == Namespace2_0;
    return m_xml.name() == u"xliff" && (m_v2 || space == Namespace1_2);
}

Result Reader::invalid(std::string error) const
{
    Result result;
    result.validXliff = false;
    result.errorLine = m_xml.lineNumber();
    result.error = std::move(error);
    return result;
}

bool Reader::read()
{
    bool first = true;
    while (m_xml.readNextStartElement()) {
        if (m_xml.name() == u"file") {
            // The first file element counts as ours whatever its "original" says; exchange()
            // clears the flag for the later ones.
            readFile(std::exchange(first, false));
        } else {
            m_xml.skipCurrentElement();
        }
    }
    // Past the root element only comments and the like may follow.
    while (!m_xml.atEnd())
        m_xml.readNext();
    // Draining the rest brings out errors behind the root, such as a second root element, so that
    // file is refused too.
    return !m_xml.hasError();
}

// Reads the units wherever they are in the file's groups.
void Reader::readFile(bool first)
{
    // Copied, since the name is still needed after the parser has moved on into the units.
    const QString fileName = m_xml.attributes().value(QLatin1String("original")).toString();
    const bool ours = first || fileName == m_original;
    const QStringView unitName = m_v2 ? QStringView(u"unit") : QStringView(u"trans-unit");
    // Depth counts the open elements below the file element. With one group it goes 0, 1 at the
    // group's start, 0 at its end and -1 at the file's own end, which stops the loop. readUnit()
    // consumes a unit's end tag, so units leave the depth alone.
    for (int depth = 0; depth >= 0 && !m_xml.atEnd();) {
        switch (m_xml.readNext()) {
        case QXmlStreamReader::StartElement:
            if (m_xml.name() == unitName)
                readUnit(ours, fileName);
            else
                ++depth;
            break;
        case QXmlStreamReader::EndElement:
            --depth;
            break;
        default:
            break;
        }
    }
}

void Reader::readUnit(bool ours, const QString& fileName)
{
    const QXmlStreamAttributes attributes = m_xml.attributes();
    // A 2.0 unit without a name falls back to its id.
    const QStringView name = m_v2 && attributes.hasAttribute(QLatin1String("name"))
                                 ? attributes.value(QLatin1String("name"))
                                 : attributes.value(QLatin1String("id"));
    Unit& unit = m_unit;
    unit.context = XliffNames::Unescaped(name.toUtf8().toStdString());
    unit.source.clear();
    unit.target.clear();
    unit.hasTarget = false;
    unit.markupDropped = false;
    // The context is set before this test because the message quotes it.
    if (!ours) {
        m_xml.skipCurrentElement();
        return m_targets.report(
            {QT_TRANSLATE_NOOP("DocumentMessages",
                               "Unit \"%1\" not taken: it belongs to another file, \"%2\""),
             {unit.context, fileName.toStdString()}});
    }
    if (m_v2) {
        // A tool may have split the text into several segments; the unit is
        // translated when each of them is.
        unit.hasTarget = true;
        while (m_xml.readNextStartElement()) {
            if (m_xml.name() == u"segment" || m_xml.name() == u"ignorable")
                readSegment(unit);
            else
                m_xml.skipCurrentElement();
        }
    } else {
        readSegment(unit);
    }
    // After an XML error the unit may hold half its text, so it is not handed on.
    if (!m_xml.hasError())
        take(unit);
}

// The source and target of a 1.2 unit or of one 2.0 segment, added to the
// unit's. An ignorable part without a target is the same in both.
void Reader::readSegment(Unit& unit)
{
    // Noted now, because name() changes as soon as the loop moves on.
    const bool ignorable = m_xml.name() == u"ignorable";
    bool hasTarget = false;
    const std::size_t sourceStart = unit.source.size();
    while (m_xml.readNextStartElement()) {
        // A throwaway flag for the source: only markup lost from a target is reported.
        bool markupDropped = false;
        if (m_xml.name() == u"source") {
            readText(unit.source, markupDropped);
        } else if (m_xml.name() == u"target") {
            readText(unit.target, unit.markupDropped);
            hasTarget = true;
        } else {
            // Skipping whole elements keeps nested targets out, such as those in the alt-trans
            // suggestions of 1.2.
            m_xml.skipCurrentElement();
        }
    }
    if (ignorable && !hasTarget) {
        // Copies just this part's source. After a segment "Hello", an ignorable " " has
        // sourceStart 5, so the one space is added to the target.
        unit.target.append(unit.source, sourceStart);
        hasTarget = true;
    }
    // In 2.0 a single segment without a target leaves the whole unit untranslated.
    unit.hasTarget = m_v2 ? unit.hasTarget && hasTarget : hasTarget;
}

// Appends the text of the element in UTF-8, that of any element inside it
// included.
void Reader::readText(std::string& out, bool& markupDropped)
{
    for (int depth = 0; depth >= 0 && !m_xml.atEnd();) {
        switch (m_xml.readNext()) {
        case QXmlStreamReader::Characters: {
            const QStringView text = m_xml.text();
            const std::size_t start = out.size();
            // Grows to the most bytes the run can need, then cuts back to where the encoder
            // stopped. Text may arrive in several runs, so each is appended.
            out.resize(start + std::size_t(m_toUtf8.requiredSpace(text.size())));
            out.resize(std::size_t(m_toUtf8.appendToBuffer(out.data() + start, text) - out.data()));
            break;
        }
        case QXmlStreamReader::StartElement:
            markupDropped = true;
            ++depth;
            break;
        case QXmlStreamReader::EndElement:
            --depth;
            break;
        default:
            break;
        }
    }
}

void Reader::take(const Unit& unit)
{
    const PoContexts::Entry* entry = m_targets.find(unit.context);
    if (!entry)
        return;
    // The empty test also catches a 2.0 unit without segments, whose hasTarget is still true from
    // its start value.
    if (!unit.hasTarget || unit.target.empty())
        return m_targets.report(
            {QT_TRANSLATE_NOOP("DocumentMessages", "Unit \"%1\" not taken: it has no translation"),
             {unit.context}},
            entry);
    if (unit.markupDropped)
        m_targets.report(
            {QT_TRANSLATE_NOOP("DocumentMessages",
                               "Markup dropped from the translation of \"%1\"; its text taken"),
             {unit.context}},
            entry);
    m_targets.take(*entry, unit.source, unit.target);
}

} // namespace

std::string ErrorText(const std::string& xliffFile, const Result& result)
{
    // With errorLine 0 the line part is left out: "a.xlf: <error>" rather than "a.xlf:12:
    // <error>".
    const std::string line = result.errorLine ? ":" + std::to_string(result.errorLine) : "";
    return xliffFile + line + ": " + result.error;
}

Result Apply(const std::string& xliffFile, const std::string& original, TranslationTable& table,
             const CodePage& codePage, MessageSink& messages)
{
    // Receives the failure of is_regular_file(), so a missing path ends in the StreamError below
    // and not in a filesystem_error. The test also refuses directories and pipes.
    std::error_code notRegular;
    QFile file(QFile::decodeName(xliffFile.c_str()));
    if (!std::filesystem::is_regular_file(xliffFile, notRegular) || !file.open(QIODevice::ReadOnly))
        throw Lang::StreamError(
            {QT_TRANSLATE_NOOP("DocumentMessages", "Cannot open file %1"), {xliffFile}});
    Reader reader(file, original, table, codePage);
    if (!reader.readRoot())
        return reader.hasXmlError() ? reader.invalid()
                                    : reader.invalid("not an XLIFF 1.2 or 2.0 document");
    if (!reader.read())
        return reader.invalid();
    ImportedTargets& targets = reader.targets();
    targets.commit(messages);
    Result result;
    result.taken = targets.taken();
    result.reported = targets.reported();
    return result;
}

} // namespace XliffImport
