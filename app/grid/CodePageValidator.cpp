/*
 * Rewrites the input to one line, then accepts it if the code page can encode it within the byte
 * limit, and otherwise refuses it outright, without an intermediate state.
 */
#include "CodePageValidator.h"

#include "CellText.h"
#include "CodePage.h"

CodePageValidator::CodePageValidator(const CodePage& codePage, std::size_t maxBytes,
                                     QObject* parent)
    : QValidator(parent), m_codePage(codePage), m_maxBytes(maxBytes)
{}

QValidator::State CodePageValidator::validate(QString& input, int& pos) const
{
    const QString oneLine = CellText::toOneLine(input);
    if (oneLine != input) {
        // Converting the text before the caret by itself shows how far dropped characters move the
        // caret.
        pos = int(CellText::toOneLine(input.left(pos)).size());
        input = oneLine;
    }
    const auto bytes = m_codePage.encode(input);
    if (!bytes) {
        if (onRefused)
            onRefused(m_codePage.firstUnencodable(input));
        return Invalid;
    }
    if (m_maxBytes != 0 && bytes->size() > m_maxBytes)
        return Invalid;
    return Acceptable;
}
