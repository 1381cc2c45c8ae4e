// Which words of one text another text lacks, for showing a translator what
// differs between the source of a row and a similar one: the words outside a
// longest common subsequence of the two texts' words.
#pragma once

#include "MemoryText.h"

#include <QStringView>
#include <vector>

namespace WordDiff {

// The words of `a` that `b` does not match, as ranges of `a`, in order;
// neighbouring words make one range with the spaces between them. A word is
// a run of letters and digits (an access key's "&" and "_" belong to it);
// every other character that is not a space is a word of its own. Words
// match as the memory compares texts, whatever their case and access keys.
std::vector<MemoryText::Span> unmatchedWords(QStringView a, QStringView b);

} // namespace WordDiff
