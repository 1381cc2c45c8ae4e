// The single rule for text typed or pasted into a cell: a cell holds one line,
// so that written files stay one item a line.
#pragma once

#include <QString>

namespace CellText {

// CR LF, a lone CR and a lone LF each become one space; NUL characters are
// dropped.
QString toOneLine(const QString& text);
bool isOneLine(const QString& text);

} // namespace CellText
