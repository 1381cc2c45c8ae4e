/*
 * Turns a code page number, or the user's locale, into a converter name by asking CodePage. The
 * whole text must be the number: "1252x" gives nullopt.
 */
#include "CodePageOption.h"

#include "CodePage.h"

#include <QLocale>
#include <charconv>

namespace CodePageOption {

std::optional<QByteArray> Parse(std::string_view number)
{
    int value = 0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
    if (error != std::errc() || end != number.data() + number.size())
        return std::nullopt;
    return CodePage::nameForNumber(value);
}

QByteArray LocaleDefault()
{
    return CodePage::nameForLocale(QLocale());
}

} // namespace CodePageOption
