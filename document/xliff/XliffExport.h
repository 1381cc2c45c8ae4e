// Writes the translation table as an XLIFF 1.2 or 2.0 file for the tools of
// professional translators: one unit per item row, in table order, named by
// its context (see PoContexts), in a group per section. Segments are plain
// text: access keys and placeholders stay as they are.
#pragma once

#include "CodePage.h"
#include "TranslationDocument.h"

#include <QString>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace XliffExport {

enum class Version
{
    V1_2,
    V2_0,
};

// Why a translated row is to be reviewed.
enum class Review
{
    None,
    SourceChanged, // translated for a source text that changed since
    FromMemory,    // filled from the memory by a match below 100%
};

struct RowReview
{
    Review reason = Review::None;
    std::optional<std::string_view> oldSource{}; // bytes in the cells' code page
};

struct Options
{
    Version version = Version::V1_2;
    // As codes ("de", "pt-BR"); empty: from the headers' Language fields.
    QString sourceLanguage{};
    QString targetLanguage{};
    // The review a row needs; null when no row has marks.
    std::function<RowReview(int row)> reviewOf{};
};

// The language a header's Language field names as a code, or "und" when it
// names none.
QString LanguageCode(const Lang::LangFileHeader& header, const CodePage& codePage);

// Writes the XLIFF file of the document's table to `fileName`, the cells read
// in `codePage`, as a destination is saved: the old file is kept whole when
// that fails. A row whose source or translation holds a control character,
// which XML cannot hold, is left out and reported, one message each. Throws
// Lang::StreamError.
void WriteFile(const std::string& fileName, const TranslationDocument& document,
               const CodePage& codePage, const Options& options, MessageSink& messages);

} // namespace XliffExport
