#include "SpellingWords.h"

#include "TextMarks.h"

#include <algorithm>

namespace SpellingWords {

namespace {

QChar charAt(QStringView text, qsizetype at)
{
    return at < text.size() ? text[at] : QChar();
}

bool isWordCharacter(QChar c)
{
    return c.isLetterOrNumber() || c.isMark();
}

bool isJoiner(QChar c)
{
    return c == u'\'' || c == u'\u2019' || c == u'-';
}

// An access key marker: "&" before a word character ("&&" is a literal "&").
bool isAccessKeyAt(QStringView text, qsizetype at)
{
    return text[at] == u'&' && isWordCharacter(charAt(text, at + 1));
}

// Where the format placeholders of `text` begin and end, in order.
class Placeholders
{
public:
    explicit Placeholders(QStringView text)
    {
        for (const QStringView placeholder : TextMarks::keysAndPlaceholders(text).placeholders) {
            const qsizetype start = placeholder.data() - text.data();
            m_spans.append({start, start + placeholder.size()});
        }
    }

    // The end of the placeholder that begins at `at`, or `at` when none does.
    // A "%" before digits alone ("%1") is the placeholder of a Qt text.
    qsizetype skip(QStringView text, qsizetype at) const
    {
        if (text[at] != u'%')
            return at;
        const auto span = std::find_if(m_spans.begin(), m_spans.end(),
                                       [at](const Span& s) { return s.start == at; });
        if (span != m_spans.end())
            return span->end;
        qsizetype end = at + 1;
        while (charAt(text, end).isDigit())
            ++end;
        return end > at + 1 ? end : at;
    }

private:
    struct Span
    {
        qsizetype start;
        qsizetype end;
    };
    QVarLengthArray<Span, 8> m_spans;
};

Word readWord(QStringView text, qsizetype start)
{
    qsizetype at = start;
    bool hasMarker = false;
    while (at < text.size()) {
        const QChar c = text[at];
        if (isAccessKeyAt(text, at))
            hasMarker = true; // part of the word's place, not of the word
        else if (!isWordCharacter(c) &&
                 !(isJoiner(c) && at > start && isWordCharacter(charAt(text, at + 1))))
            break;
        ++at;
    }
    // Most words have no marker: one copy of them, not one append per letter.
    const QStringView place = text.sliced(start, at - start);
    QString checked = place.toString();
    if (hasMarker)
        checked.remove(u'&');
    return {start, at - start, std::move(checked)};
}

bool hasDigit(const QString& word)
{
    return std::any_of(word.begin(), word.end(), [](QChar c) { return c.isDigit(); });
}

} // namespace

QList<Word> of(QStringView text)
{
    const Placeholders placeholders(text);
    QList<Word> words;
    qsizetype at = 0;
    while (at < text.size()) {
        if (const qsizetype end = placeholders.skip(text, at); end != at) {
            at = end;
        } else if (text[at] == u'&' && charAt(text, at + 1) == u'&') {
            at += 2;
        } else if (isWordCharacter(text[at]) || isAccessKeyAt(text, at)) {
            Word word = readWord(text, at);
            at += word.length;
            if (!hasDigit(word.checked))
                words.append(std::move(word));
        } else {
            ++at;
        }
    }
    return words;
}

QString keepingAccessKey(QStringView written, const QString& replacement)
{
    const qsizetype marker = written.indexOf(u'&');
    if (marker < 0 || marker + 1 >= written.size() || replacement.isEmpty())
        return replacement;
    QString kept = replacement;
    kept.insert(std::min(marker, replacement.size() - 1), u'&');
    return kept;
}

} // namespace SpellingWords
