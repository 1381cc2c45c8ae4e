/*
 * Joins the document to the PO reader and writer. An import needs OpenForImport first: it loads
 * the original and, when asked, puts another file's header in place, which the save in ImportPo
 * then uses. ImportPo changes the table in memory and writes it through the document's own save.
 */
#include "PoCommands.h"

#include "PoExport.h"
#include "PoImport.h"

#include <ctime>

namespace PoCommands {

void ExportPo(const TranslationDocument& document, const std::string& output,
              const CodePage& codePage, MessageSink& messages)
{
    PoExport::WriteFile(output, document, codePage, {"lgbtool " LGB_VERSION, std::time(nullptr)},
                        messages);
}

std::optional<std::string> OpenForImport(TranslationDocument& document, const std::string& original,
                                         const std::optional<std::string>& headerFrom)
{
    // The original is tried first, so it is the path returned when both files are bad.
    if (!document.OpenOriginalFile(original))
        return original;
    if (headerFrom) {
        Lang::LangFileHeader header{};
        if (!Lang::IsLangFile(*headerFrom, header))
            return headerFrom;
        document.setDestHeader(header);
    }
    return std::nullopt;
}

int ImportPo(TranslationDocument& document, const std::string& poFile, const std::string& output,
             const CodePage& codePage, MessageSink& messages)
{
    const PoImport::Result result = PoImport::Apply(poFile, document.table(), codePage, messages);
    // Returning before the save is what leaves the output file untouched.
    if (!result.validPo) {
        messages.showError(PoImport::ErrorText(poFile, result));
        return ExitInvalidPo;
    }
    document.setDestFileName(output);
    document.SB_savedestClick();
    return result.reported > 0 ? ExitReported : 0;
}

} // namespace PoCommands
