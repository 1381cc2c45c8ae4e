// lgbtool's --codepage option: the number of one of the code pages that
// CodePage knows, e.g. 1251. Without it, the locale's code page is used.
#pragma once

#include "CodePage.h"

#include <QByteArray>
#include <optional>
#include <string>
#include <string_view>

namespace CodePageOption {

// The converter name of the code page numbered `value`; nullopt when no
// known code page has that number.
std::optional<QByteArray> NameFor(std::string_view value);
// "874, 932, ..., 1258", for usage errors.
std::string KnownNumbers();
// The code page named by `chosen`, or the locale's.
CodePage Choose(const std::optional<QByteArray>& chosen);

} // namespace CodePageOption
