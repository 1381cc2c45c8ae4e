// Finding a glossary's terms in a text, and the terminology check that asks
// for their translations.
#include "TermIndex.h"

#include "CodePage.h"
#include "TerminologyCheck.h"

#include <gtest/gtest.h>

using Names = std::vector<std::string>;

namespace {

GlossaryTerm Term(const char* source, QStringList translations, bool caseSensitive = false)
{
    return {QString::fromUtf8(source), std::move(translations), {}, caseSensitive};
}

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
    const TermIndex index(
        {Term("folder pane", {"Ordnerbereich"}), Term("folder", {"Ordner"}),
         Term("message", {"Nachricht", "Mitteilung"}), Term("Delete", {"Löschen"}, true),
         Term("read receipt", {"Lesebestätigung"}), Term("new folder", {"neuer Ordner"})});
    const CodePage codePage("windows-1252");
    const TerminologyCheck check(codePage, index);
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

} // namespace
