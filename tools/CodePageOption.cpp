#include "CodePageOption.h"

#include <QLocale>
#include <charconv>

namespace CodePageOption {

std::optional<QByteArray> NameFor(std::string_view value)
{
    int number = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), number);
    if (error != std::errc() || end != value.data() + value.size())
        return std::nullopt;
    return CodePage::nameForNumber(number);
}

std::string KnownNumbers()
{
    std::string numbers;
    for (const CodePage::Known& codePage : CodePage::knownCodePages()) {
        if (!numbers.empty())
            numbers += ", ";
        numbers += std::to_string(codePage.number);
    }
    return numbers;
}

CodePage Choose(const std::optional<QByteArray>& chosen)
{
    return CodePage(chosen ? *chosen : CodePage::nameForLocale(QLocale()));
}

} // namespace CodePageOption
