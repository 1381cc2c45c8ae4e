/*
 * Filters typed text so that it stays on one line, can be encoded in the code page and fits a byte
 * limit. It rewrites the input in place first and then judges the rewritten text.
 */
#include "CodePageValidator.h"

#include "CodePage.h"

#include <QRegularExpression>

CodePageValidator::CodePageValidator(const CodePage& codePage, std::size_t maxBytes,
                                     QObject* parent)
    : QValidator(parent), m_codePage(codePage), m_maxBytes(maxBytes)
{}

QValidator::State CodePageValidator::validate(QString& input, int& pos) const
{
    const QString oneLine = toOneLine(input);
    if (oneLine != input) {
        // Cleaning the part before the cursor gives its new place: in "ab\r\ncd" position 4
        // becomes 3.
        pos = int(toOneLine(input.left(pos)).size());
        input = oneLine;
    }
    const auto bytes = m_codePage.encode(input);
    if (!bytes) {
        if (onRefused)
            onRefused(m_codePage.firstUnencodable(input));
        return Invalid;
    }
    // The limit counts encoded bytes, not characters; 0 means no limit.
    if (m_maxBytes != 0 && bytes->size() > m_maxBytes)
        return Invalid;
    return Acceptable;
}

QString CodePageValidator::toOneLine(const QString& text)
{
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    if (!text.contains(u'\r') && !text.contains(u'\n') && !text.contains(QChar(0)))
        return text;
    QString result = text;
    result.replace(lineBreak, QStringLiteral(" "));
    result.remove(QChar(0));
    return result;
}
