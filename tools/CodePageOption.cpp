#include "CodePageOption.h"

#include "CodePage.h"

#include <QLocale>
#include <charconv>

namespace CodePageOption {

std::optional<QByteArray> parse(std::string_view value)
{
    int number = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), number);
    if (error != std::errc() || end != value.data() + value.size())
        return std::nullopt;
    return CodePage::nameForNumber(number);
}

QByteArray fromLocale()
{
    return CodePage::nameForLocale(QLocale());
}

} // namespace CodePageOption
