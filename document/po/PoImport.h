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
    // False when the file is not valid PO, holds a string that gettext cuts
    // at a NUL, or declares a charset that cannot be decoded; the table is
    // then unchanged and nothing was reported.
    bool validPo = true;
    std::size_t errorLine = 0; // of the first error; 0 when none is known
    std::string error;         // the description of it, gettext's own if it found it

    int taken = 0;    // translations put into the table
    int reported = 0; // messages sent to the sink
};

// Reports each entry that is not taken, or taken with a doubt: a context
// that is not in the table, a fuzzy entry, an entry with plural forms, a
// translation that `codePage` or a language file line cannot hold, and
// (taken) a source text that differs from the table's. Throws
// Lang::StreamError("Cannot open file <poFile>") when the file is no regular
// file or cannot be read, and std::bad_alloc when gettext runs out of memory.
Result Apply(const std::string& poFile, TranslationTable& table, const CodePage& codePage,
             MessageSink& messages);

// The error of an invalid file as shown: "<poFile>:<line>: <error>", without
// the line when none is known.
std::string ErrorText(const std::string& poFile, const Result& result);

} // namespace PoImport
