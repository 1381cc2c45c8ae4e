// lgbtool's byte escaping: every byte as it is, except backslash, TAB, CR, LF,
// the other control bytes and DEL, so that one row or message is one line.
#pragma once

#include <string>
#include <string_view>

namespace OutputEscaper {

void AppendEscaped(std::string& out, std::string_view bytes);
std::string Escaped(std::string_view bytes);

} // namespace OutputEscaper
