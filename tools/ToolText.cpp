#include "ToolText.h"

#include <QCoreApplication>

namespace ToolText {

std::string Translated(const char* source, std::initializer_list<std::string_view> arguments)
{
    const std::string text = QCoreApplication::translate("lgbtool", source).toStdString();
    // One pass, so that a "%2" inside an argument stays as it is.
    std::string result;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char next = i + 1 < text.size() ? text[i + 1] : '\0';
        const std::size_t number = std::size_t(next - '1');
        if (text[i] == '%' && next >= '1' && next <= '9' && number < arguments.size()) {
            result += arguments.begin()[number];
            ++i;
        } else {
            result += text[i];
        }
    }
    return result;
}

} // namespace ToolText
