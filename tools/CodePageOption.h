// The --codepage option of lgbtool's commands: a Windows code page number out
// of those the window offers, or, without the option, the locale's.
#pragma once

#include <QByteArray>
#include <optional>
#include <string_view>

namespace CodePageOption {

// The converter name for an option value such as "1252"; nullopt for a value
// that is not a known code page number.
std::optional<QByteArray> parse(std::string_view value);

// The code page that the window picks for the locale of LANG and LC_ALL.
QByteArray fromLocale();

} // namespace CodePageOption
