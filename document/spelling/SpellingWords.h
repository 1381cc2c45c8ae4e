// The words of a user-interface text that a spell checker is to look at.
// What the program fills in or the toolkit reads is not a word: format
// placeholders ("%s", "%0:s", "%1"), a literal "&&" and tokens with digits
// ("MP3", "100"); an access key marker inside a word ("Ö&ffnen") is left out
// of the word but not of its place in the text.
#pragma once

#include <QList>
#include <QString>
#include <QStringView>

namespace SpellingWords {

struct Word
{
    qsizetype start;  // in the text, the access key marker included
    qsizetype length; // likewise
    QString checked;  // as a dictionary sees it: without the marker
};

// Runs of letters, joined by an apostrophe or a hyphen between two letters.
QList<Word> of(QStringView text);

// `replacement` for the word `written`, with the access key marker that
// `written` holds put before the letter at the same place (or the last
// one), so that correcting a word does not lose the item's access key.
QString keepingAccessKey(QStringView written, const QString& replacement);

} // namespace SpellingWords
