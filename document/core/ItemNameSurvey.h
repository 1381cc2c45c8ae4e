// What a merge can know of a destination before the original is loaded, so
// that the thread that reads the destination can work it out meanwhile.
#pragma once

#include "Lang.h"

#include <vector>

namespace ItemNameSurvey {

// By section of a loaded file: whether the item names of its lines, as
// DecodeItemLine gives them, all differ from each other. Two names that only
// share a hash also give false, so a true is always exact.
std::vector<bool> DistinctNamesBySection(const Lang::LangBody& body,
                                         const Lang::SectionIndex& sections);

} // namespace ItemNameSurvey
