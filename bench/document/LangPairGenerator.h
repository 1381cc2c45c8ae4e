// A large original and destination pair for the benchmarks: sections of
// fifty items in every line form, about forty bytes per line.
#pragma once

#include <string>

namespace LangPairGenerator {

// The bytes of a language file with `items` items in sections of fifty;
// `translated` gives the destination's values instead of the original's.
std::string MakeFile(int items, bool translated);

// Writes both files; throws std::runtime_error when one cannot be written.
void WritePair(int items, const std::string& original, const std::string& destination);

} // namespace LangPairGenerator
