// A message for people kept as its English format and its arguments, so that
// a caller with translations can word it in the user's language while the
// libraries stay free of Qt.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// Marks a format for lupdate, which finds the macro by its name; the formats
// of the document libraries share the context "DocumentMessages".
#ifndef QT_TRANSLATE_NOOP
#define QT_TRANSLATE_NOOP(scope, x) x
#endif

struct MessageText
{
    // With %1, %2... for the arguments; null for a message without one.
    const char* format = nullptr;
    // Bytes as the message quotes them, e.g. names in the file's code page.
    std::vector<std::string> arguments{};

    std::string english() const;
};

namespace Lang {

// `format` with %1, %2... replaced by `arguments` (a container of strings or
// string views), in one pass, so that a "%2" inside an argument stays as it is.
template <typename Arguments>
std::string WithArguments(std::string_view format, const Arguments& arguments)
{
    std::string result;
    for (std::size_t i = 0; i < format.size(); ++i) {
        const char next = i + 1 < format.size() ? format[i + 1] : '\0';
        const std::size_t number = std::size_t(next - '1');
        if (format[i] == '%' && next >= '1' && next <= '9' && number < arguments.size()) {
            result += arguments.begin()[number];
            ++i;
        } else {
            result += format[i];
        }
    }
    return result;
}

} // namespace Lang

inline std::string MessageText::english() const
{
    return format ? Lang::WithArguments(format, arguments) : std::string();
}
