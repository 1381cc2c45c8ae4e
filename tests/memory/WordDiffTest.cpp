// The words of a text that another text lacks, as the reading pane marks
// them; each case writes the marked words of the first text in brackets.
#include "WordDiff.h"

#include <QString>
#include <gtest/gtest.h>

namespace {

QString bracketed(const QString& text, const std::vector<MemoryText::Span>& ranges)
{
    QString marked = text;
    for (auto range = ranges.rbegin(); range != ranges.rend(); ++range) {
        marked.insert(range->start + range->length, u']');
        marked.insert(range->start, u'[');
    }
    return marked;
}

TEST(WordDiffTest, MarksTheWordsTheOtherTextLacks)
{
    const struct
    {
        const char* a;
        const char* b;
        const char* marked;
    } cases[] = {
        {"Welcome to the mail program", "Welcome to the mail program",
         "Welcome to the mail program"},
        {"&Open File", "open fi&le", "&Open File"}, // case and keys do not count
        {"Your full name", "Your name", "Your [full] name"},
        {"Your name", "Your full name", "Your name"},
        {"Delete all  selected messages", "Delete messages", "Delete [all  selected] messages"},
        {"Send and receive mail", "Send or receive the mail", "Send [and] receive mail"},
        {"Welcome to the mail program!", "Welcome to the mail program",
         "Welcome to the mail program[!]"},
        {"Save %s files?", "Save %d files?", "Save %[s] files?"},
        {"red green blue", "blue red green", "red green [blue]"}, // a moved word
        {"Fehler beim Öffnen", "fehler beim öffnen der Datei", "Fehler beim Öffnen"},
        {"Größe ändern", "Größe", "Größe [ändern]"},
        {"Save as", "", "[Save as]"},
        {"", "Save as", ""},
        {"  ", "x", "  "},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(std::string(test.a) + " / " + test.b);
        const QString a = QString::fromUtf8(test.a);
        EXPECT_EQ(bracketed(a, WordDiff::unmatchedWords(a, QString::fromUtf8(test.b))),
                  QString::fromUtf8(test.marked));
    }
}

// Too many words for the table of common lengths: what lies between the
// common start and end is marked whole rather than compared at length.
TEST(WordDiffTest, LongTextsMarkTheirDifferingMiddle)
{
    QString a = QStringLiteral("Start");
    QString b = a;
    for (int word = 0; word < 1100; ++word) {
        a += QStringLiteral(" a%1").arg(word);
        b += QStringLiteral(" b%1").arg(word);
    }
    a += QStringLiteral(" end");
    b += QStringLiteral(" end");
    const std::vector<MemoryText::Span> ranges = WordDiff::unmatchedWords(a, b);
    ASSERT_EQ(ranges.size(), std::size_t(1));
    EXPECT_EQ(a.sliced(ranges[0].start, ranges[0].length), a.sliced(6, a.size() - 10));
}

} // namespace
