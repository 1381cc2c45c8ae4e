// The --codepage option: a Windows code page by number, or the locale's.
#pragma once

#include <QByteArray>
#include <optional>
#include <string_view>

namespace CodePageOption {

// The converter name for a number that CodePage::knownCodePages() lists, or
// nullopt for anything else.
std::optional<QByteArray> Parse(std::string_view number);
// The code page of the user's locale, used without the option.
QByteArray LocaleDefault();

} // namespace CodePageOption
