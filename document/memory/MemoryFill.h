// Fills untranslated rows from the memory: each takes the best match at or
// above a minimum whose translation the code page can hold. Only reads the
// table; whoever owns it writes the fills, so that a window can make them
// one undoable step.
#pragma once

#include "DocumentUnits.h"
#include "TranslationMemory.h"

#include <functional>
#include <string>
#include <vector>

class CodePage;
class TranslationTable;

namespace MemoryFill {

struct Fill
{
    int row;
    std::string translation; // the match's translation in the code page
    MemoryMatch match;
};

struct Result
{
    std::vector<Fill> fills; // by row, ascending
    int identical = 0;       // fills at 100%
    int similar = 0;         // fills below 100%
    int unencodable = 0;     // rows whose matches the code page could hold none of
};

// Whether the row is one to fill: an item with a source and no translation.
bool isToFill(const TranslationTable& table, int row);

// Looks up every row to fill. `goOn`, when given, is asked before each row
// (with the rows looked at so far) and stops the fill when it says no; the
// result then holds the rows done.
Result fill(const TranslationTable& table, const TranslationMemory& memory,
            const CodePage& codePage, const DocumentUnits::Languages& languages, int minimum,
            const std::function<bool(int rowsDone)>& goOn = {});

} // namespace MemoryFill
