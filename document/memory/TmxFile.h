// TMX 1.4b, the exchange format of translation memories, read and written as
// a stream so that a file of a million units never sits in memory whole.
#pragma once

#include "TranslationMemory.h"

#include <QString>
#include <cstdint>

namespace TmxFile {

// A file that is not TMX or is not well-formed: where and why.
class Refused : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

struct ImportCounts
{
    std::int64_t units = 0; // read from the file
    std::int64_t added = 0; // new to the memory
};

// Adds every unit of the file in one transaction: a file refused halfway adds
// nothing. Inline markup in a segment is dropped; the content of <ph>, <bpt>,
// <ept>, <it> and <ut> is native code of the tool that wrote it and goes with
// it, the text inside <hi> stays. Throws Refused, or MemoryError.
ImportCounts Import(const QString& tmxPath, TranslationMemory& memory);

// Writes the units of a language pair (either may be empty for any) as TMX;
// the file is replaced only once complete. Returns the count of units
// written; units holding characters XML cannot hold are left out. Throws
// MemoryError when the file cannot be written.
struct ExportCounts
{
    std::int64_t written = 0;
    std::int64_t leftOut = 0;
};
ExportCounts Export(const TranslationMemory& memory, const QString& tmxPath,
                    const QString& sourceLanguage, const QString& targetLanguage);

} // namespace TmxFile
