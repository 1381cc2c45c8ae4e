#include "TmxFile.h"

#include "MemoryLanguage.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <vector>

namespace TmxFile {

namespace {

const QString DateFormat = QStringLiteral("yyyyMMdd'T'HHmmss'Z'");
// These three names are both written and matched on import; renaming one loses that origin from
// files exported earlier.
const QString OriginFileProp = QStringLiteral("x-origin-file");
const QString OriginSectionProp = QStringLiteral("x-origin-section");
const QString OriginItemProp = QStringLiteral("x-origin-item");

// "20261214T093000Z", read by hand: QDateTime's parser consults the local
// time zone for every date, which costs more than the rest of an import.
std::int64_t secondsOf(QStringView tmxDate)
{
    // The fixed positions below rely on this shape: 8 digits, T at index 8, 6 digits, Z at index
    // 15. Another form of date gives 0, as does an impossible one such as month 13.
    if (tmxDate.size() != 16 || tmxDate[8] != u'T' || tmxDate[15] != u'Z')
        return 0;
    const auto number = [&](qsizetype from, qsizetype length) {
        return tmxDate.mid(from, length).toInt();
    };
    const QDate date(number(0, 4), number(4, 2), number(6, 2));
    const QTime time(number(9, 2), number(11, 2), number(13, 2));
    if (!date.isValid() || !time.isValid())
        return 0;
    return QDateTime(date, time, Qt::UTC).toSecsSinceEpoch();
}

QString tmxDate(std::int64_t seconds)
{
    return QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC).toString(DateFormat);
}

// Whether one code equals or widens the other, ignoring case: "en" goes with "en-US" and "EN_gb",
// but not with "eng", and "en-US" not with "en-GB". The index after startsWith() stays in range
// because the sizes are compared first.
bool sameLanguage(const QString& a, const QString& b)
{
    const auto covers = [](const QString& wide, const QString& narrow) {
        return narrow.startsWith(wide, Qt::CaseInsensitive) &&
               (narrow.size() == wide.size() || narrow[wide.size()] == u'-' ||
                narrow[wide.size()] == u'_');
    };
    return covers(a, b) || covers(b, a);
}

// A code that cannot be normalised is kept as the file gives it, so its units are not lost.
QString languageCode(const QString& tmxLanguage)
{
    return MemoryLanguage::normalisedCode(tmxLanguage).value_or(tmxLanguage);
}

struct Variant
{
    QString language;
    QString text;
};

class Reader
{
public:
    Reader(QIODevice& device, const QString& path)
        : m_xml(&device), m_path(path), m_fileName(QFileInfo(path).fileName())
    {}

    ImportCounts readInto(TranslationMemory::Transaction& transaction)
    {
        if (!m_xml.readNextStartElement())
            refuse(
                QCoreApplication::translate("DocumentMessages", "not a TMX file: no XML element"));
        if (m_xml.name() != u"tmx")
            refuse(QCoreApplication::translate("DocumentMessages",
                                               "not a TMX file: the document is <%1>")
                       .arg(m_xml.name()));
        ImportCounts counts;
        // The header's source language is only known to units read after it, so it has to be
        // stored before the body is reached.
        while (m_xml.readNextStartElement()) {
            if (m_xml.name() == u"header") {
                m_headerSource = m_xml.attributes().value(QLatin1String("srclang")).toString();
                m_xml.skipCurrentElement();
            } else if (m_xml.name() == u"body") {
                readBody(transaction, counts);
            } else {
                m_xml.skipCurrentElement();
            }
        }
        // The loop above also ends on malformed XML, so its end proves nothing. Reading on to the
        // end finds errors after the root element too, and refusing here keeps Import from
        // reaching its commit.
        while (!m_xml.atEnd())
            m_xml.readNext();
        if (m_xml.hasError())
            refuse(m_xml.errorString());
        return counts;
    }

private:
    [[noreturn]] void refuse(const QString& reason) const
    {
        throw Refused(QStringLiteral("%1:%2: %3")
                          .arg(m_path)
                          .arg(m_xml.lineNumber())
                          .arg(reason)
                          .toStdString());
    }

    void readBody(TranslationMemory::Transaction& transaction, ImportCounts& counts)
    {
        while (m_xml.readNextStartElement()) {
            if (m_xml.name() != u"tu") {
                m_xml.skipCurrentElement();
                continue;
            }
            for (const MemoryUnit& unit : readUnit()) {
                ++counts.units;
                transaction.add(unit);
            }
        }
    }

    // One unit per target language of the <tu>.
    std::vector<MemoryUnit> readUnit()
    {
        // The attributes belong to the current tag, so they are taken before the reader moves on
        // to the children.
        const QXmlStreamAttributes attributes = m_xml.attributes();
        QString sourceLanguage = attributes.value(QLatin1String("srclang")).toString();
        if (sourceLanguage.isEmpty())
            sourceLanguage = m_headerSource;
        // Holds what all units of this element share. It is copied only after every child is read,
        // so properties count wherever they stand among the variants.
        MemoryUnit pattern;
        pattern.originFile = m_fileName;
        pattern.added = secondsOf(attributes.value(QLatin1String("creationdate")));
        pattern.changed = secondsOf(attributes.value(QLatin1String("changedate")));
        // A missing, unreadable or negative count becomes 1.
        pattern.useCount = std::max(1, attributes.value(QLatin1String("usagecount")).toInt());
        std::vector<Variant> variants;
        while (m_xml.readNextStartElement()) {
            if (m_xml.name() == u"tuv")
                variants.push_back(readVariant());
            else if (m_xml.name() == u"prop")
                readProperty(pattern);
            else
                m_xml.skipCurrentElement();
        }
        return unitsOf(variants, sourceLanguage, pattern);
    }

    void readProperty(MemoryUnit& unit)
    {
        const QString type = m_xml.attributes().value(QLatin1String("type")).toString();
        // The text is read even for a type that is not ours, because this is what moves the reader
        // past the element. An origin file found here replaces the TMX file's own name, set in
        // readUnit().
        const QString value = m_xml.readElementText(QXmlStreamReader::SkipChildElements);
        if (type == OriginFileProp)
            unit.originFile = value;
        else if (type == OriginSectionProp)
            unit.originSection = value;
        else if (type == OriginItemProp)
            unit.originItem = value;
    }

    // Pairs the source variant with each other one: en, de and fr with source language "de" give
    // de to en and de to fr. Fewer than two variants make no pair, and an empty text on either
    // side drops the pair.
    static std::vector<MemoryUnit> unitsOf(const std::vector<Variant>& variants,
                                           const QString& sourceLanguage, const MemoryUnit& pattern)
    {
        std::vector<MemoryUnit> units;
        if (variants.size() < 2)
            return units;
        // "*all*" or no language given: the first variant is the source.
        auto source = std::find_if(variants.begin(), variants.end(), [&](const Variant& v) {
            return sameLanguage(v.language, sourceLanguage);
        });
        if (source == variants.end())
            source = variants.begin();
        for (auto target = variants.begin(); target != variants.end(); ++target) {
            if (target == source || target->text.isEmpty() || source->text.isEmpty())
                continue;
            MemoryUnit unit = pattern;
            unit.source = source->text;
            unit.translation = target->text;
            // The language comes from the variant, not from srclang, which may be broader: "en"
            // can have picked a variant marked "en-US".
            unit.sourceLanguage = languageCode(source->language);
            unit.targetLanguage = languageCode(target->language);
            units.push_back(std::move(unit));
        }
        return units;
    }

    Variant readVariant()
    {
        Variant variant;
        const QXmlStreamAttributes attributes = m_xml.attributes();
        variant.language =
            attributes
                .value(QLatin1String("http://www.w3.org/XML/1998/namespace"), QLatin1String("lang"))
                .toString();
        if (variant.language.isEmpty()) // TMX 1.1 and 1.2
            variant.language = attributes.value(QLatin1String("lang")).toString();
        while (m_xml.readNextStartElement()) {
            if (m_xml.name() == u"seg")
                variant.text = readSegment();
            else
                m_xml.skipCurrentElement();
        }
        return variant;
    }

    // The segment's text without its inline markup. <ph>, <bpt>, <ept>, <it>
    // and <ut> hold the native codes of the format the text came from (as
    // "<b>"), which are no text of ours; <hi> only marks text.
    QString readSegment()
    {
        QString text;
        // Counts the open elements, starting with the segment itself. "Press <hi>OK</hi>" goes 1,
        // 2, 1, 0 and gives "Press OK". Skipped elements leave the count alone, since
        // skipCurrentElement() consumes their end tag as well.
        int depth = 1;
        // atEnd() also turns true on an error, so a file cut off inside a segment ends the loop;
        // readInto() then reports it.
        while (depth > 0 && !m_xml.atEnd()) {
            switch (m_xml.readNext()) {
            case QXmlStreamReader::Characters:
                text += m_xml.text();
                break;
            case QXmlStreamReader::StartElement:
                if (m_xml.name() == u"ph" || m_xml.name() == u"bpt" || m_xml.name() == u"ept" ||
                    m_xml.name() == u"it" || m_xml.name() == u"ut")
                    m_xml.skipCurrentElement();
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
        return text;
    }

    QXmlStreamReader m_xml;
    QString m_path;
    QString m_fileName;
    QString m_headerSource;
};

// Whether XML 1.0 can represent the text. Control characters other than tab, line feed and
// carriage return are not allowed even as references, and surrogates must come in pairs: D83D DE00
// passes, D83D alone does not.
bool xmlCanHold(const QString& text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if ((c < 0x20 && c != u'\t' && c != u'\n' && c != u'\r') || c == 0xfffe || c == 0xffff)
            return false;
        if (QChar::isHighSurrogate(c) && !(i + 1 < text.size() && text[i + 1].isLowSurrogate()))
            return false;
        if (QChar::isLowSurrogate(c) && !(i > 0 && text[i - 1].isHighSurrogate()))
            return false;
    }
    return true;
}

void writeProperty(QXmlStreamWriter& xml, const QString& type, const QString& value)
{
    // Import treats a missing property as empty, except for the origin file, which then becomes
    // the name of the TMX file.
    if (value.isEmpty())
        return;
    xml.writeStartElement(QStringLiteral("prop"));
    xml.writeAttribute(QStringLiteral("type"), type);
    xml.writeCharacters(value);
    xml.writeEndElement();
}

void writeVariant(QXmlStreamWriter& xml, const QString& language, const QString& text)
{
    xml.writeStartElement(QStringLiteral("tuv"));
    xml.writeAttribute(QStringLiteral("xml:lang"), language);
    xml.writeTextElement(QStringLiteral("seg"), text);
    xml.writeEndElement();
}

void writeUnit(QXmlStreamWriter& xml, const MemoryUnit& unit)
{
    xml.writeStartElement(QStringLiteral("tu"));
    // Each unit names its own source language, which readUnit() prefers to the header's; the
    // header may say only "*all*".
    xml.writeAttribute(QStringLiteral("srclang"), unit.sourceLanguage);
    xml.writeAttribute(QStringLiteral("creationdate"), tmxDate(unit.added));
    xml.writeAttribute(QStringLiteral("changedate"), tmxDate(unit.changed));
    xml.writeAttribute(QStringLiteral("usagecount"), QString::number(unit.useCount));
    writeProperty(xml, OriginFileProp, unit.originFile);
    writeProperty(xml, OriginSectionProp, unit.originSection);
    writeProperty(xml, OriginItemProp, unit.originItem);
    writeVariant(xml, unit.sourceLanguage, unit.source);
    writeVariant(xml, unit.targetLanguage, unit.translation);
    xml.writeEndElement();
}

} // namespace

ImportCounts Import(const QString& tmxPath, TranslationMemory& memory)
{
    // A transaction that another program's crossed is undone: read again.
    for (int attempt = 1;; ++attempt) {
        QFile file(tmxPath);
        if (!file.open(QIODevice::ReadOnly))
            throw Refused(QStringLiteral("%1: %2").arg(tmxPath, file.errorString()).toStdString());
        try {
            TranslationMemory::Transaction transaction(memory);
            Reader reader(file, tmxPath);
            ImportCounts counts = reader.readInto(transaction);
            counts.added = transaction.commit();
            return counts;
        } catch (const MemoryConflict&) {
            if (attempt == TranslationMemory::MostAttempts)
                throw;
        }
    }
}

ExportCounts Export(const TranslationMemory& memory, const QString& tmxPath,
                    const QString& sourceLanguage, const QString& targetLanguage)
{
    // QSaveFile writes to a temporary file and replaces the target only in commit(), so an export
    // that throws midway leaves an existing file as it was.
    QSaveFile file(tmxPath);
    if (!file.open(QIODevice::WriteOnly))
        throw MemoryError(QStringLiteral("%1: %2").arg(tmxPath, file.errorString()).toStdString());
    QXmlStreamWriter xml(&file);
    xml.setAutoFormatting(true);
    xml.setAutoFormattingIndent(1);
    xml.writeStartDocument();
    xml.writeDTD(QStringLiteral("<!DOCTYPE tmx SYSTEM \"tmx14.dtd\">"));
    xml.writeStartElement(QStringLiteral("tmx"));
    xml.writeAttribute(QStringLiteral("version"), QStringLiteral("1.4"));
    xml.writeStartElement(QStringLiteral("header"));
    xml.writeAttribute(QStringLiteral("creationtool"), QStringLiteral("lgbtranslate"));
    xml.writeAttribute(QStringLiteral("creationtoolversion"), QStringLiteral("1"));
    xml.writeAttribute(QStringLiteral("segtype"), QStringLiteral("sentence"));
    xml.writeAttribute(QStringLiteral("o-tmf"), QStringLiteral("lgbtranslate"));
    xml.writeAttribute(QStringLiteral("adminlang"), QStringLiteral("en"));
    xml.writeAttribute(QStringLiteral("srclang"),
                       sourceLanguage.isEmpty() ? QStringLiteral("*all*") : sourceLanguage);
    xml.writeAttribute(QStringLiteral("datatype"), QStringLiteral("plaintext"));
    xml.writeEndElement();
    xml.writeStartElement(QStringLiteral("body"));
    ExportCounts counts;
    memory.forEachUnit(sourceLanguage, targetLanguage, [&](const MemoryUnit& unit) {
        // One bad character would spoil the whole document for its readers, so the unit is left
        // out entirely and counted, and the export goes on.
        if (!xmlCanHold(unit.source) || !xmlCanHold(unit.translation) ||
            !xmlCanHold(unit.originFile + unit.originSection + unit.originItem)) {
            ++counts.leftOut;
            return;
        }
        writeUnit(xml, unit);
        ++counts.written;
    });
    // Also closes the body and tmx elements, still open here.
    xml.writeEndDocument();
    // A write error is tested first, so commit() is not called and the target is not replaced by
    // an incomplete file.
    if (xml.hasError() || !file.commit())
        throw MemoryError(QStringLiteral("%1: %2").arg(tmxPath, file.errorString()).toStdString());
    return counts;
}

} // namespace TmxFile
