/*
 * Reads glossary terms from TBX or from CSV and TSV files and writes them out as TBX. The first
 * bytes of a file decide which of two readers takes it, and that reader hands each finished term
 * with its language pair to a visitor. Importing puts the visitor inside a glossary transaction,
 * so a refusal on any line, thrown as an exception, leaves nothing stored. Exporting writes a
 * layout that the TBX reader here understands.
 */
#include "GlossaryFile.h"

#include "MemoryLanguage.h"

#include <QCoreApplication>
#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <vector>

namespace GlossaryFile {

namespace {

// The XML reader resolves prefixes, so xml:lang has to be looked up as "lang" in this namespace.
const QString XmlNamespace = QStringLiteral("http://www.w3.org/XML/1998/namespace");
const QString CaseSensitiveNote = QStringLiteral("x-case-sensitive");

// The texts are literals marked with QT_TRANSLATE_NOOP where they are used, which lets the
// translation tools collect them. The context here must match the one in those marks.
QString translated(const char* text)
{
    return QCoreApplication::translate("DocumentMessages", text);
}

// Gives messages in the form "terms.csv:7: reason".
[[noreturn]] void refuse(const QString& path, qint64 line, const QString& reason)
{
    throw Refused(QStringLiteral("%1:%2: %3").arg(path).arg(line).arg(reason).toStdString());
}

// A code that cannot be normalised is kept as written instead of being refused.
QString languageCode(const QString& code)
{
    return MemoryLanguage::normalisedCode(code).value_or(code);
}

// The terms of one language in an entry.
struct LanguageTerms
{
    QString language;
    // Kept because a wrong language is found only after the whole entry has been read, when the
    // reader's own line has moved on.
    qint64 line;
    std::vector<GlossaryTerm> terms; // the source and the case rule of each
};

class TbxReader
{
public:
    TbxReader(QIODevice& device, const QString& path, const LanguagePair& languages)
        : m_xml(&device), m_path(path), m_pair(languages)
    {}

    void read(const TermVisitor& visit)
    {
        if (!m_xml.readNextStartElement())
            refuse(translated(
                QT_TRANSLATE_NOOP("DocumentMessages", "not a TBX file: no XML element")));
        if (m_xml.name() != u"martif" && m_xml.name() != u"tbx")
            refuse(translated(QT_TRANSLATE_NOOP("DocumentMessages",
                                                "not a TBX file: the document is <%1>"))
                       .arg(m_xml.name()));
        // Has to be read now, while the root is the current element, since its attributes are gone
        // after the next read.
        m_fileLanguage =
            languageCode(m_xml.attributes().value(XmlNamespace, QLatin1String("lang")).toString());
        // Steps through tokens at any depth, so entries are found below whatever header and body
        // elements the file has. An XML error also ends the loop, hence the check after it.
        while (!m_xml.atEnd()) {
            if (m_xml.readNext() == QXmlStreamReader::StartElement &&
                (m_xml.name() == u"termEntry" || m_xml.name() == u"conceptEntry"))
                readEntry(visit);
        }
        if (m_xml.hasError())
            refuse(m_xml.errorString());
    }

private:
    [[noreturn]] void refuse(const QString& reason) const
    {
        GlossaryFile::refuse(m_path, m_xml.lineNumber(), reason);
    }

    bool isNote() const { return m_xml.name() == u"note" || m_xml.name() == u"descrip"; }

    // Joins the text of nested markup and folds white space, so "power", a line break and "supply"
    // become "power supply". The reader is left on the element's end, which the surrounding loops
    // rely on.
    QString elementText()
    {
        return m_xml.readElementText(QXmlStreamReader::IncludeChildElements).simplified();
    }

    // Notes may sit in groups (descripGrp) at any depth.
    void readNotes(QStringList& notes)
    {
        // Called on a start element and returns on its end, whether it took a note or walked
        // through a group. Empty and repeated notes are dropped.
        if (isNote()) {
            if (const QString note = elementText(); !note.isEmpty() && !notes.contains(note))
                notes.append(note);
            return;
        }
        while (m_xml.readNextStartElement())
            readNotes(notes);
    }

    void readEntry(const TermVisitor& visit)
    {
        QStringList notes;
        std::vector<LanguageTerms> languages;
        while (m_xml.readNextStartElement()) {
            // Notes inside a language section go into the same list as those of the entry, and all
            // of them end up on each of its terms.
            if (m_xml.name() == u"langSet" || m_xml.name() == u"langSec")
                languages.push_back(readLanguage(notes));
            else
                readNotes(notes);
        }
        // Checked before any term is visited, so an entry cut off by an XML error is not passed on
        // in part.
        if (m_xml.hasError())
            refuse(m_xml.errorString());
        visitTerms(languages, notes.join(QStringLiteral("; ")), visit);
    }

    LanguageTerms readLanguage(QStringList& notes)
    {
        // Language and line are taken before the children are read, while the start element is
        // still current.
        LanguageTerms terms{
            m_xml.attributes().value(XmlNamespace, QLatin1String("lang")).toString(),
            m_xml.lineNumber(),
            {}};
        if (terms.language.isEmpty())
            refuse(translated(QT_TRANSLATE_NOOP("DocumentMessages", "<%1> without xml:lang"))
                       .arg(m_xml.name()));
        terms.language = languageCode(terms.language);
        while (m_xml.readNextStartElement())
            readTermParts(terms, notes);
        return terms;
    }

    // The parts of a tig, ntig or termSec, which may nest them in groups.
    void readTermParts(LanguageTerms& terms, QStringList& notes)
    {
        // Acts on the current element and calls itself for unknown ones, so a term is found
        // however deeply it is grouped. Each branch consumes its element to the end.
        if (m_xml.name() == u"term") {
            if (const QString term = elementText(); !term.isEmpty())
                terms.terms.push_back({term, {}, {}, false});
        } else if (m_xml.name() == u"termNote" &&
                   m_xml.attributes().value(QLatin1String("type")) == CaseSensitiveNote) {
            // The text is read even when there is no term to apply it to, because reading it moves
            // past the element. The rule goes to the term read last, so the note has to follow its
            // term.
            const bool caseSensitive = elementText() == u"yes";
            if (!terms.terms.empty())
                terms.terms.back().caseSensitive = caseSensitive;
        } else if (isNote()) {
            readNotes(notes);
        } else {
            while (m_xml.readNextStartElement())
                readTermParts(terms, notes);
        }
    }

    // The pair is settled by the first entries that name its languages.
    void settlePair(const std::vector<LanguageTerms>& languages)
    {
        // The caller's codes win, then the root's language, then the first section of the entry.
        // The list must not be empty.
        if (m_pair.source.isEmpty())
            m_pair.source = !m_fileLanguage.isEmpty() ? m_fileLanguage : languages[0].language;
        if (!m_pair.target.isEmpty())
            return;
        // Takes the first language that does not match the source: with "en" as the source and
        // sections "en-GB" and "de", the target becomes "de". If every section matches the source,
        // the target stays open for a later entry.
        for (const LanguageTerms& terms : languages) {
            if (!sameLanguage(terms.language, m_pair.source)) {
                m_pair.target = terms.language;
                return;
            }
        }
    }

    void visitTerms(const std::vector<LanguageTerms>& languages, const QString& note,
                    const TermVisitor& visit)
    {
        if (languages.empty())
            return;
        // The result stays in m_pair, so the first entries fix the languages for the rest of the
        // file.
        settlePair(languages);
        std::vector<GlossaryTerm> sources;
        QStringList translations;
        for (const LanguageTerms& terms : languages) {
            if (sameLanguage(terms.language, m_pair.source)) {
                sources.insert(sources.end(), terms.terms.begin(), terms.terms.end());
            } else if (!m_pair.target.isEmpty() && sameLanguage(terms.language, m_pair.target)) {
                // Only the text of a target term is used; its case rule is dropped, since the rule
                // belongs to the source term.
                for (const GlossaryTerm& term : terms.terms)
                    translations.append(term.source);
            } else {
                // A third language refuses the whole file, even when both languages were given by
                // the caller. The section's own line is reported, not the reader's.
                GlossaryFile::refuse(
                    m_path, terms.line,
                    translated(QT_TRANSLATE_NOOP("DocumentMessages",
                                                 "terms in %1, which is neither %2 nor %3"))
                        .arg(terms.language, m_pair.source, m_pair.target));
            }
        }
        // An entry without a translation is passed over without an error.
        if (translations.isEmpty())
            return;
        // Source terms of one entry are synonyms, and each gets all the translations: two sources
        // and three translations make two visits with three translations each.
        for (GlossaryTerm& term : sources) {
            term.translations = translations;
            term.note = note;
            visit(m_pair, term);
        }
    }

    QXmlStreamReader m_xml;
    QString m_path;
    LanguagePair m_pair;
    QString m_fileLanguage;
};

// CSV or TSV, a line at a time.
class TableReader
{
public:
    // The file is held by reference and must outlive the reader. A table names no languages, so
    // the pair goes to the visitor just as the caller gave it.
    TableReader(QFile& file, const QString& path, const LanguagePair& languages)
        : m_file(file), m_path(path), m_pair(languages)
    {}

    void read(const TermVisitor& visit)
    {
        QString line;
        if (!readLine(line))
            refuse(translated(QT_TRANSLATE_NOOP("DocumentMessages", "the file is empty")));
        // Decided by the first line alone and kept for the whole file: one tab there makes it TSV.
        // It must be set before fields() is called.
        m_separator = line.contains(u'\t') ? u'\t' : u',';
        readHeader(fields(line));
        while (readLine(line)) {
            // Blank lines are skipped but still counted, so reported line numbers match the file.
            if (!line.trimmed().isEmpty())
                readRow(fields(line), visit);
        }
    }

private:
    enum class Column
    {
        Ignored,
        Source,
        Target,
        Note,
        Case
    };

    [[noreturn]] void refuse(const QString& reason) const
    {
        GlossaryFile::refuse(m_path, m_lineNumber, reason);
    }

    bool readLine(QString& line)
    {
        if (m_file.atEnd())
            return false;
        const QByteArray bytes = m_file.readLine();
        ++m_lineNumber;
        // A NUL byte is valid UTF-8, so the decoder would let it through. UTF-16 text is typically
        // caught here.
        if (bytes.contains('\0'))
            refuse(
                translated(QT_TRANSLATE_NOOP("DocumentMessages", "not a text file: a NUL byte")));
        // One decoder serves all lines, so a byte order mark is dropped only at the start of the
        // file. Cutting at line feeds cannot split a character, as that byte does not occur inside
        // a UTF-8 sequence.
        line = m_decoder.decode(bytes);
        if (m_decoder.hasError())
            refuse(translated(QT_TRANSLATE_NOOP("DocumentMessages", "not UTF-8 text")));
        // Handles LF and CRLF endings alike, and a last line without any.
        while (line.endsWith(u'\n') || line.endsWith(u'\r'))
            line.chop(1);
        return true;
    }

    QStringList fields(const QString& line) const
    {
        // Quotes have no special meaning in TSV and stay part of the field.
        if (m_separator == u'\t')
            return line.split(u'\t');
        QStringList fields{QString()};
        bool quoted = false;
        // Inside quotes a doubled quote gives one quote and a comma is plain text. The line "say
        // ""hi""",x gives two fields: say "hi" and x.
        for (qsizetype i = 0; i < line.size(); ++i) {
            const QChar c = line[i];
            if (quoted && c == u'"' && i + 1 < line.size() && line[i + 1] == u'"')
                fields.back().append(line[++i]);
            else if (c == u'"')
                quoted = !quoted;
            else if (c == u',' && !quoted)
                fields.append(QString());
            else
                fields.back().append(c);
        }
        // Lines are split before quotes are looked at, so a quoted field cannot run over a line
        // break; one that tries to is refused here.
        if (quoted)
            refuse(
                translated(QT_TRANSLATE_NOOP("DocumentMessages", "a quoted field is not closed")));
        return fields;
    }

    // Records the meaning of each column by position, so columns may come in any order. Names
    // match in any letter case, and unknown ones are skipped.
    void readHeader(const QStringList& names)
    {
        for (const QString& name : names) {
            const QString column = name.trimmed().toLower();
            m_columns.push_back(column == u"source"   ? Column::Source
                                : column == u"target" ? Column::Target
                                : column == u"note"   ? Column::Note
                                : column == u"case"   ? Column::Case
                                                      : Column::Ignored);
        }
        const auto count = [&](Column wanted) {
            return std::count(m_columns.begin(), m_columns.end(), wanted);
        };
        // A second source column is refused because it would overwrite the first. Several target
        // columns are fine: their translations are added up.
        if (count(Column::Source) != 1 || count(Column::Target) == 0)
            refuse(translated(QT_TRANSLATE_NOOP("DocumentMessages",
                                                "not a glossary: the first line does not name the "
                                                "columns \"source\" and \"target\"")));
    }

    void readRow(const QStringList& fields, const TermVisitor& visit)
    {
        // Refusing extra fields also keeps the index into m_columns in range. A shorter row is
        // accepted, and its missing fields keep their defaults.
        if (fields.size() > std::ssize(m_columns))
            refuse(translated(QT_TRANSLATE_NOOP("DocumentMessages",
                                                "%1 fields where the first line names %2"))
                       .arg(fields.size())
                       .arg(m_columns.size()));
        GlossaryTerm term;
        for (qsizetype i = 0; i < fields.size(); ++i) {
            // Trimmed before the check below, so a tab at the edge of a quoted field is removed,
            // while one in the middle is refused.
            const QString field = fields[i].trimmed();
            if (std::any_of(field.begin(), field.end(), [](QChar c) { return c.unicode() < 0x20; }))
                refuse(translated(QT_TRANSLATE_NOOP("DocumentMessages", "a control character")));
            switch (m_columns[static_cast<std::size_t>(i)]) {
            case Column::Source:
                term.source = field;
                break;
            case Column::Target:
                // One field can hold several translations: "Netzteil | Adapter |" gives two, as
                // the empty last part is dropped.
                for (const QString& translation : field.split(u'|')) {
                    if (!translation.trimmed().isEmpty())
                        term.translations.append(translation.trimmed());
                }
                break;
            case Column::Note:
                term.note = field;
                break;
            case Column::Case:
                // Anything other than "yes", in any letter case, leaves the term case-insensitive.
                term.caseSensitive = field.compare(u"yes", Qt::CaseInsensitive) == 0;
                break;
            case Column::Ignored:
                break;
            }
        }
        // A row that lacks a source or a translation is left out without an error, as when a term
        // is still untranslated.
        if (!term.source.isEmpty() && !term.translations.isEmpty())
            visit(m_pair, term);
    }

    QFile& m_file;
    QString m_path;
    LanguagePair m_pair;
    QStringDecoder m_decoder{QStringDecoder::Utf8};
    qint64 m_lineNumber = 0;
    QChar m_separator;
    std::vector<Column> m_columns;
};

// A TBX file starts with "<", after a byte order mark and spaces.
bool looksLikeXml(QFile& file)
{
    // Peeking leaves the position at the start, so the chosen reader still sees the whole file.
    // The mark is removed first because trimming would not take it off.
    QByteArray start = file.peek(4096);
    if (start.startsWith("\xEF\xBB\xBF"))
        start.remove(0, 3);
    return start.trimmed().startsWith('<');
}

} // namespace

void read(const QString& path, const LanguagePair& languages, const TermVisitor& visit)
{
    QFile file(path);
    // No line is given here, as nothing has been read yet.
    if (!file.open(QIODevice::ReadOnly))
        throw Refused(QStringLiteral("%1: %2").arg(path, file.errorString()).toStdString());
    if (looksLikeXml(file))
        TbxReader(file, path, languages).read(visit);
    else
        TableReader(file, path, languages).read(visit);
}

// Unlike import, this accepts a file whose languages remain unknown.
std::vector<GlossaryTerm> readTerms(const QString& path, const LanguagePair& languages)
{
    std::vector<GlossaryTerm> terms;
    read(path, languages,
         [&](const LanguagePair&, const GlossaryTerm& term) { terms.push_back(term); });
    return terms;
}

ImportCounts import(const QString& path, const LanguagePair& languages, Glossary& glossary)
{
    ImportCounts counts;
    // Opened before reading, so an exception from the reader or the store unwinds through it and
    // rolls back the terms added so far.
    Glossary::Transaction transaction(glossary);
    read(path, languages, [&](const LanguagePair& pair, const GlossaryTerm& term) {
        // An empty code would match any language once stored, so a concrete pair is required. The
        // check runs per term because a TBX file may supply the pair while it is read.
        if (pair.source.isEmpty() || pair.target.isEmpty())
            refuse(path, 1,
                   translated(QT_TRANSLATE_NOOP(
                       "DocumentMessages", "the file names no languages: give the source and the "
                                           "target language")));
        // Counts every term passed on, while the second count takes only new ones: three terms of
        // which one was known give 3 and 2.
        ++counts.terms;
        if (transaction.add(pair, term))
            ++counts.added;
    });
    transaction.commit();
    return counts;
}

namespace {

void writeLanguage(QXmlStreamWriter& xml, const QString& language, const QStringList& terms,
                   bool caseSensitive)
{
    xml.writeStartElement(QStringLiteral("langSet"));
    xml.writeAttribute(QStringLiteral("xml:lang"), language);
    // Each term gets a tig of its own, with its case note after it, which is the order that
    // readTermParts needs to match the two.
    for (const QString& term : terms) {
        xml.writeStartElement(QStringLiteral("tig"));
        xml.writeTextElement(QStringLiteral("term"), term);
        if (caseSensitive) {
            xml.writeStartElement(QStringLiteral("termNote"));
            xml.writeAttribute(QStringLiteral("type"), CaseSensitiveNote);
            xml.writeCharacters(QStringLiteral("yes"));
            xml.writeEndElement();
        }
        xml.writeEndElement();
    }
    xml.writeEndElement();
}

void writeEntry(QXmlStreamWriter& xml, const LanguagePair& pair, const GlossaryTerm& term)
{
    xml.writeStartElement(QStringLiteral("termEntry"));
    // Notes joined when an entry was read are written as one element, so they come back as one
    // note.
    if (!term.note.isEmpty())
        xml.writeTextElement(QStringLiteral("note"), term.note);
    writeLanguage(xml, pair.source, {term.source}, term.caseSensitive);
    // The case rule is written only with the source term, where the reader takes it from.
    writeLanguage(xml, pair.target, term.translations, false);
    xml.writeEndElement();
}

} // namespace

std::int64_t exportTbx(const Glossary& glossary, const QString& path, const LanguagePair& languages)
{
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // export leaves an existing file as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw GlossaryError(QStringLiteral("%1: %2").arg(path, file.errorString()).toStdString());
    QXmlStreamWriter xml(&file);
    xml.setAutoFormatting(true);
    xml.setAutoFormattingIndent(1);
    xml.writeStartDocument();
    xml.writeStartElement(QStringLiteral("martif"));
    xml.writeAttribute(QStringLiteral("type"), QStringLiteral("TBX"));
    // When the file is read back without given languages, this attribute settles the source
    // language.
    if (!languages.source.isEmpty())
        xml.writeAttribute(QStringLiteral("xml:lang"), languages.source);
    xml.writeStartElement(QStringLiteral("martifHeader"));
    xml.writeStartElement(QStringLiteral("fileDesc"));
    xml.writeStartElement(QStringLiteral("sourceDesc"));
    xml.writeTextElement(QStringLiteral("p"), QStringLiteral("lgbtranslate"));
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeStartElement(QStringLiteral("text"));
    xml.writeStartElement(QStringLiteral("body"));
    std::int64_t written = 0;
    // Each term is written under its stored pair, which may be narrower than the one asked for,
    // such as "de-AT" for "de".
    glossary.forEachTerm(languages, [&](const LanguagePair& pair, const GlossaryTerm& term) {
        writeEntry(xml, pair, term);
        ++written;
    });
    // Also closes the elements still open: body, text and martif.
    xml.writeEndDocument();
    // A write error is tested first, so that a damaged document is not committed over the old
    // file.
    if (xml.hasError() || !file.commit())
        throw GlossaryError(QStringLiteral("%1: %2").arg(path, file.errorString()).toStdString());
    return written;
}

} // namespace GlossaryFile
