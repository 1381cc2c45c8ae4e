// Texts shown as rich text with runs of them in bold: the words that differ
// between two sources, the hits of a search.
#pragma once

#include "MemoryText.h"

#include <QString>
#include <vector>

namespace MarkedText {

// `text` HTML-escaped, each of `spans` (in order, apart) in bold.
QString withBold(const QString& text, const std::vector<MemoryText::Span>& spans);

} // namespace MarkedText
