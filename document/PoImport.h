// Puts the translations of a PO file into the translation table, each into
// the row its context names (see PoContexts). What cannot be taken is
// reported, one message each, and the import goes on.
#pragma once

#include "CodePage.h"
#include "TranslationDocument.h"
#include "TranslationTable.h"

#include <cstddef>
#include <string>

namespace PoImport {

struct Result
{
    // False when the file is not valid PO; the table is then unchanged and
    // nothing was reported.
    bool validPo = true;
    std::size_t errorLine = 0; // of the first error; 0 when gettext gives none
    std::string error;         // gettext's description of it

    int taken = 0;    // translations put into the table
    int reported = 0; // messages sent to the sink
};

// Reports each entry that is not taken, or taken with a doubt: a context
// that is not in the table, a fuzzy entry, a translation that `codePage` or
// a language file line cannot hold, and (taken) a source text that differs
// from the table's. Throws Lang::StreamError("Cannot open file <poFile>")
// when the file cannot be read.
Result Apply(const std::string& poFile, TranslationTable& table, const CodePage& codePage,
             MessageSink& messages);

} // namespace PoImport
