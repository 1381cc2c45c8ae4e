/*
 * Turns text into a single line by copying it character by character, and returns text that
 * already is one line unchanged.
 */
#include "CellText.h"

#include <algorithm>

namespace CellText {

QString toOneLine(const QString& text)
{
    if (isOneLine(text))
        return text;
    QString line;
    line.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u'\r' || c == u'\n') {
            line += u' ';
            // Skips the LF of a CR LF pair: "a\r\nb" gives one space, "a\n\rb" gives two.
            if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n')
                ++i;
        } else if (c != QChar(0)) {
            line += c;
        }
    }
    return line;
}

bool isOneLine(const QString& text)
{
    return std::none_of(text.cbegin(), text.cend(),
                        [](QChar c) { return c == u'\r' || c == u'\n' || c == QChar(0); });
}

} // namespace CellText
