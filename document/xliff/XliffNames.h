// How the names of rows appear in XLIFF attributes and notes. XML cannot hold
// most control characters, which item names often have, so each is written
// "\xHH"; a context has its own "\" escaped already (see PoContexts), so the
// two never mix up.
#pragma once

#include <string>
#include <string_view>

namespace XliffNames {

// `name` (UTF-8) with its control characters but the tab written "\xHH".
std::string Escaped(std::string_view name);
// Undoes Escaped(); other "\" sequences stay as they are.
std::string Unescaped(std::string_view name);

// Whether XML can hold `text` (UTF-8) as it is: no control character but the
// tab, line feed and carriage return.
bool XmlCanHold(std::string_view text);

} // namespace XliffNames
