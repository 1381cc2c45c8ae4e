// A large original and destination pair for the benchmarks: sections of
// fifty items in every line form, about forty bytes per line; and a new
// version of the original for the update.
#pragma once

#include <string>

namespace LangPairGenerator {

enum class Texts
{
    Plain, // letters, digits and spaces
    // Windows-1252 texts with what the translation checks look at: access
    // keys, placeholders and final colons; one item in ten loses its key and
    // one its colon, and the keys of each form clash once.
    UserInterface
};

// The bytes of a language file with `items` items in sections of fifty;
// `translated` gives the destination's values instead of the original's.
std::string MakeFile(int items, bool translated, Texts texts = Texts::Plain);

// The next version of MakeFile(items, false): of every hundred items, one has
// its key renamed, one its source text changed, and one both its key renamed
// and its source text changed slightly.
std::string MakeNewOriginal(int items);

// Writes both files; throws std::runtime_error when one cannot be written.
void WritePair(int items, const std::string& original, const std::string& destination,
               Texts texts = Texts::Plain);
// Writes MakeNewOriginal(items); throws std::runtime_error when it cannot.
void WriteNewOriginal(int items, const std::string& newOriginal);

} // namespace LangPairGenerator
