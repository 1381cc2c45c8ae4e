// Finding a glossary's terms in a text, and the terminology check that asks
// for their translations.
#include "TermIndex.h"

#include "CodePage.h"
#include "TerminologyCheck.h"
#include "TranslationTable.h"

#include <gtest/gtest.h>
#include <string>
#include <tuple>

using Names = std::vector<std::string>;

namespace {

// Checks term search and the terminology check in memory, without files or a database. Terms built
// here go into a TermIndex, whose termsIn returns positions in its own term list; TerminologyCheck
// uses that index to name the terms of a source text whose translation is missing. TextWords
// splits text into words and can do so from decoded text or from raw bytes, and the two ways must
// agree. The last test compares a check of a whole table with the same check made row by row.
GlossaryTerm Term(const char* source, QStringList translations, bool caseSensitive = false)
{
    return {QString::fromUtf8(source), std::move(translations), {}, caseSensitive};
}

// Turns term positions into their source texts, keeping the order, so that expectations can be
// written as words. The positions are valid only for the index that produced them.
Names SourcesOf(const TermIndex& index, const std::vector<int>& terms)
{
    Names names;
    for (const int term : terms)
        names.push_back(index.terms()[static_cast<std::size_t>(term)].source.toStdString());
    return names;
}

TEST(TermIndexTest, FindsWholeWordsAndTheLongestTerm)
{
    const TermIndex index({Term("file", {"Datei"}), Term("file manager", {"Dateimanager"}),
                           Term("Save as", {"Speichern unter"}), Term("IMAP", {"IMAP"}, true),
                           Term("e-mail", {"E-Mail"}), Term("...", {"..."})});
    // A longer term replaces a shorter one only where the two overlap: in "Open the file and the
    // file manager" the first file stands alone and is found, the second belongs to file manager.
    // Access key marks vanish even inside a word, as in F&ile. A term without any word, such as
    // "...", is found nowhere.
    const struct
    {
        const char* text;
        Names found;
    } cases[] = {
        {"&Open the file", {"file"}},
        {"F&ile Manager", {"file manager"}},
        {"Open the file and the file manager", {"file", "file manager"}},
        {"Save &As...", {"Save as"}},
        {"Save && as", {"Save as"}}, // "&&" is a plain "&", no word
        {"profile files", {}},
        {"IMAP server", {"IMAP"}},
        {"imap server", {}},
        {"Send E-Mail", {"e-mail"}},
        {"Wait...", {}},
        {"", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SourcesOf(index, index.termsIn(QString::fromUtf8(c.text))), c.found) << c.text;
}

TEST(TermIndexTest, TerminologyCheckAcceptsInflectedTranslations)
{
    // The terms overlap on purpose. Folder pane must ask for Ordnerbereich and not for Ordner too,
    // and New folder for neuer Ordner as one phrase. Delete is case-sensitive, which also holds
    // for its translation.
    const TermIndex index(
        {Term("folder pane", {"Ordnerbereich"}), Term("folder", {"Ordner"}),
         Term("message", {"Nachricht", "Mitteilung"}), Term("Delete", {"Löschen"}, true),
         Term("read receipt", {"Lesebestätigung"}), Term("new folder", {"neuer Ordner"})});
    const CodePage codePage("windows-1252");
    const TerminologyCheck check(codePage, index);
    // An ending is accepted, a compound is not: Ordners and Nachrichten pass for Ordner and
    // Nachricht, Ordnerstruktur does not. One of several translations is enough, so Mitteilung
    // satisfies message. "löschen" fails because Löschen is asked for with its capital. If several
    // terms are missing, they come in the order of the source text.
    const struct
    {
        const char* source;
        const char* translation;
        Names missing;
    } cases[] = {
        {"Move to folder", "In den Ordner verschieben", {}},
        {"Folder name", "Name des Ordners", {}},
        {"New message", "Neue Mitteilung", {}},
        {"Three messages in a message", "Drei Nachrichten", {}},
        {"&Folder", "&Ordner", {}},
        {"New folder", "Neuer Ordner", {}},
        {"Copy folder", "Verzeichnis kopieren", {"folder"}},
        {"Folder", "Ordnerstruktur", {"folder"}},
        {"Folder pane", "Ordnerbereich", {}},
        {"Delete message", "löschen der Nachricht", {"Delete"}},
        {"Send read receipt", "Lesebestätigungen senden", {}},
        {"Send read receipt and message", "Bestätigung senden", {"read receipt", "message"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SourcesOf(index, check.missingTerms(QString::fromUtf8(c.source),
                                                      QString::fromUtf8(c.translation))),
                  c.missing)
            << c.source;
}

// Collects each word in both forms that word() offers, together with its hash. Comparing the hash
// as well matters because two readings could agree on the letters and still differ in the value
// used for lookup.
std::vector<std::tuple<QString, QString, std::size_t>> WordsOf(const TextWords& words)
{
    std::vector<std::tuple<QString, QString, std::size_t>> all;
    for (qsizetype i = 0; i < words.count(); ++i)
        all.emplace_back(words.word(i, true).toString(), words.word(i, false).toString(),
                         words.foldedHash(i));
    return all;
}

// A cell's bytes read through the code page's characters give the words of
// its decoded text: every byte, access keys, "&&" and a marker at the end.
TEST(TextWordsTest, BytesOfASingleByteCodePageReadAsTheirText)
{
    std::string everyByte;
    // Each step adds a byte, its partner from the other half of the code page and a space; 0x41 is
    // followed by 0xC1. Zero is not a start value but still occurs, as the partner of 0x80, so all
    // 256 values are read.
    for (int byte = 1; byte < 256; ++byte)
        everyByte += {static_cast<char>(byte), static_cast<char>(byte ^ 0x80), ' '};
    const std::string cells[] = {everyByte, "&\xD6&ffnen &&Datei&", "\xC4RGER &x&&y& \xDF&", ""};
    for (const char* name : {"windows-1252", "windows-1250", "windows-1251", "windows-1253"}) {
        const CodePage codePage(name);
        QString characters;
        // Builds the table one byte at a time, so that a byte's value is the position of its
        // character.
        for (int byte = 0; byte < 256; ++byte)
            characters += codePage.decode(std::string(1, static_cast<char>(byte)));
        // A byte that decoded to no character or to two would shift all later positions, and the
        // comparisons below would mean nothing, so the test stops here.
        ASSERT_EQ(characters.size(), 256) << name;
        const TextWords::ByteCharacters byteCharacters(characters);
        for (const std::string& cell : cells) {
            TextWords fromBytes;
            fromBytes.read(cell, byteCharacters);
            const TextWords fromText(codePage.decode(cell));
            EXPECT_EQ(WordsOf(fromBytes), WordsOf(fromText)) << name << ": " << cell;
        }
    }
}

// A table large enough to be checked in parts on several threads finds what
// checking it row by row finds, in the same order.
TEST(TermIndexTest, TerminologyCheckOfATableInPartsKeepsTheRowOrder)
{
    const TermIndex index({Term("folder", {"Ordner"}), Term("message", {"Nachricht"})});
    const CodePage codePage("windows-1252");
    const TerminologyCheck check(codePage, index);
    constexpr int Rows = 100000;
    TranslationTable table;
    table.raiseRowCount(Rows);
    // By remainder of the row number: 0 lacks Ordner, and every second of those lacks Nachricht
    // too; 3 lacks Nachricht; the rest have both. Row 0 gives two findings, row 7 one for folder,
    // row 3 one for message and row 1 none.
    for (int row = 0; row < Rows; ++row) {
        table.setRowKey(row, "Text" + std::to_string(row));
        table.setCell(TranslationTable::SourceColumn, row, "Move the message to the folder");
        // Every seventh row lacks a term's translation, one of them both.
        table.setCell(TranslationTable::TranslationColumn, row,
                      row % 7 == 0   ? (row % 14 == 0 ? "Verschieben" : "Die Nachricht verschieben")
                      : row % 7 == 3 ? "In den Ordner"
                                     : "Die Nachricht in den Ordner");
    }

    // The reference result, made by one call per row in ascending order. A row adds one entry for
    // each missing term, so both the order of rows and the order within a row are fixed.
    std::vector<std::pair<int, QStringList>> rowByRow;
    for (int row = 0; row < Rows; ++row) {
        for (const CheckFinding& finding : check.checkRow(table, row))
            rowByRow.emplace_back(finding.row, finding.arguments);
    }
    std::vector<std::pair<int, QStringList>> ofTable;
    for (const CheckFinding& finding : check.checkTable(table))
        ofTable.emplace_back(finding.row, finding.arguments);

    // 14,286 rows of each kind, half of the first lacking both terms.
    ASSERT_EQ(rowByRow.size(), 14286U + 7143U + 14286U);
    // Compares the lists as they stand, without sorting: parts that were joined in the order they
    // finished would fail here even with the right findings.
    EXPECT_EQ(ofTable, rowByRow);
}

} // namespace
