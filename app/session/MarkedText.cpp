/*
 * Builds the HTML in one pass over the spans, copying the text between them.
 */
#include "MarkedText.h"

namespace MarkedText {

QString withBold(const QString& text, const std::vector<MemoryText::Span>& spans)
{
    QString html;
    qsizetype done = 0;
    for (const MemoryText::Span& span : spans) {
        // Escaped piece by piece, as escaping first would shift the offsets: in "a<b" the b would
        // move from 2 to 5.
        html += text.sliced(done, span.start - done).toHtmlEscaped() + QStringLiteral("<b>") +
                text.sliced(span.start, span.length).toHtmlEscaped() + QStringLiteral("</b>");
        done = span.start + span.length;
    }
    return html + text.sliced(done).toHtmlEscaped();
}

} // namespace MarkedText
