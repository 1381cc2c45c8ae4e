/*
 * Hands the document's table to the XLIFF reader and writer and turns an import's result into an
 * exit status. ImportXliff needs the original to be open already, since it passes on that file's
 * name and table, changes the table in memory and then saves it under the output name.
 */
#include "XliffCommands.h"

#include "XliffImport.h"

namespace XliffCommands {

void ExportXliff(const TranslationDocument& document, const std::string& output,
                 const CodePage& codePage, const XliffExport::Options& options,
                 MessageSink& messages)
{
    XliffExport::WriteFile(output, document, codePage, options, messages);
}

int ImportXliff(TranslationDocument& document, const std::string& xliffFile,
                const std::string& output, const CodePage& codePage, MessageSink& messages)
{
    const XliffImport::Result result = XliffImport::Apply(xliffFile, document.FOrigFileName(),
                                                          document.table(), codePage, messages);
    // The save comes after this test, so an invalid file leaves the output as it was.
    if (!result.validXliff) {
        messages.showError(XliffImport::ErrorText(xliffFile, result));
        return ExitInvalidXliff;
    }
    document.setDestFileName(output);
    document.SB_savedestClick();
    return result.reported > 0 ? ExitReported : 0;
}

} // namespace XliffCommands
