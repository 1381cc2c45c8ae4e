// lgbtool's PO commands: export-po writes the table as a PO file, import-po
// puts a PO file's translations into the original's table and writes it.
#pragma once

#include "CodePage.h"
#include "TranslationDocument.h"

#include <optional>
#include <string>

namespace PoCommands {

inline constexpr int ExitReported = 3;  // import-po reported entries it did not take as they were
inline constexpr int ExitInvalidPo = 4; // the PO file is not valid PO

// Writes the document's table to `output`; rows it leaves out go to
// `messages`.
void ExportPo(const TranslationDocument& document, const std::string& output,
              const CodePage& codePage, MessageSink& messages);

// Opens `original` alone, and takes the destination header from
// `headerFrom` when given. Returns the path of a file that is not a
// language file.
std::optional<std::string> OpenForImport(TranslationDocument& document, const std::string& original,
                                         const std::optional<std::string>& headerFrom);

// Imports `poFile` and writes the result to `output`; writes nothing when the
// PO file is not valid. Returns the exit status: 0, ExitReported or
// ExitInvalidPo.
int ImportPo(TranslationDocument& document, const std::string& poFile, const std::string& output,
             const CodePage& codePage, MessageSink& messages);

} // namespace PoCommands
