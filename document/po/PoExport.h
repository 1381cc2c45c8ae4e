// Writes the translation table as a UTF-8 PO file for the tools translators
// use: one entry per item row, in table order, its context naming the row
// (see PoContexts), the source as msgid and the translation as msgstr.
#pragma once

#include "CodePage.h"
#include "TranslationDocument.h"

#include <ctime>
#include <string>
#include <string_view>

namespace PoExport {

struct Options
{
    std::string generator; // the X-Generator field, e.g. "lgbtool 1.0"
    std::time_t time;      // for the creation and revision dates
};

// The PO file of the document's table, the cells read in `codePage`. Control
// bytes are written escaped; a row whose context, source or translation holds
// byte 0x04, which no PO string can hold, is left out and reported, one
// message each.
std::string Text(const TranslationDocument& document, const CodePage& codePage,
                 const Options& options, MessageSink& messages);

// Writes Text(...) to `fileName` as a destination is saved: the old file is
// kept whole when that fails. Throws Lang::StreamError.
void WriteFile(const std::string& fileName, const TranslationDocument& document,
               const CodePage& codePage, const Options& options, MessageSink& messages);

} // namespace PoExport
