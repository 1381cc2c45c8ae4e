// Puts the translations of an XLIFF 1.2 or 2.0 file into the translation
// table, each into the row its unit names: by the unit's id in 1.2, by its
// name in 2.0, whose ids cannot hold every context (see PoContexts). The file
// is read as a stream; what cannot be taken is reported, one message each.
#pragma once

#include "CodePage.h"
#include "TranslationDocument.h"
#include "TranslationTable.h"

#include <string>

namespace XliffImport {

struct Result
{
    // False when the file is not well-formed XML or not XLIFF 1.2 or 2.0;
    // the table is then unchanged and nothing was reported.
    bool validXliff = true;
    long long errorLine = 0; // of the error; 0 when none is known
    std::string error;

    int taken = 0;    // translations put into the table
    int reported = 0; // messages sent to the sink
};

// Takes the units of the file's first <file>, and of any other whose
// "original" is the file name of `original`. Reports each unit that is not
// taken, or taken with a doubt: one of another file, one whose name is not
// in the table, one without a translation, a translation that `codePage` or
// a language file line cannot hold, markup dropped from a translation (its
// text is taken), and a source text that differs from the table's. Throws
// Lang::StreamError("Cannot open file <xliffFile>") when the file cannot be
// read.
Result Apply(const std::string& xliffFile, const std::string& original, TranslationTable& table,
             const CodePage& codePage, MessageSink& messages);

// The error of an invalid file as shown: "<xliffFile>:<line>: <error>".
std::string ErrorText(const std::string& xliffFile, const Result& result);

} // namespace XliffImport
