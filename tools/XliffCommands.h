// lgbtool's XLIFF commands: export-xliff writes the table as an XLIFF file,
// import-xliff puts an XLIFF file's translations into the original's table
// and writes it. The original opens as for import-po (PoCommands).
#pragma once

#include "CodePage.h"
#include "TranslationDocument.h"
#include "XliffExport.h"

#include <string>

namespace XliffCommands {

inline constexpr int ExitReported = 3; // import-xliff reported units it did not take as they were
inline constexpr int ExitInvalidXliff = 4; // the file is not XLIFF or not well-formed

// Writes the document's table to `output`; rows it leaves out go to
// `messages`.
void ExportXliff(const TranslationDocument& document, const std::string& output,
                 const CodePage& codePage, const XliffExport::Options& options,
                 MessageSink& messages);

// Imports `xliffFile` and writes the result to `output`; writes nothing when
// the file is not valid. Returns the exit status: 0, ExitReported or
// ExitInvalidXliff.
int ImportXliff(TranslationDocument& document, const std::string& xliffFile,
                const std::string& output, const CodePage& codePage, MessageSink& messages);

} // namespace XliffCommands
