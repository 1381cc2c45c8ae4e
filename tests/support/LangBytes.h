// Language file bytes for tests and benchmarks: headers, sections and bodies,
// whole or deliberately broken. The markers are spelled out here rather than
// taken from the library, so a fault in the library's own marker builders
// cannot hide a fault in its reader or writer.
#pragma once

#include "Lang.h"

#include <initializer_list>
#include <string>
#include <string_view>

namespace LangFixtures {

enum class HeaderFiller
{
    // Every byte other than the magic and the Language field set to a value
    // of its own, so that a header carried through can be told from one
    // rebuilt.
    Distinct,
    // All other bytes zero, as a freshly made file has them.
    Zeros
};

// A 188-byte header with the magic and `language` in its field.
std::string Header(std::string_view language = "English",
                   HeaderFiller filler = HeaderFiller::Distinct);

std::string SectionStart(std::string_view name);
std::string SectionEnd(std::string_view name);
// One section in the written form: start marker, each line with CR LF, end
// marker.
std::string Section(std::string_view name, std::initializer_list<std::string_view> lines);
// The markers around `content` as it is, line ends and all.
std::string RawSection(std::string_view name, std::string_view content);

// A body buffer as LoadLangFile hands it out: the bytes and one NUL.
Lang::LangBody BodyOf(std::string_view bytes);

} // namespace LangFixtures
