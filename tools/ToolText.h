// lgbtool's messages for people, in the user's language. File names and other
// bytes put into them stay as they are: they need not be UTF-8.
#pragma once

#include "MessageText.h"

#include <QtGlobal>
#include <initializer_list>
#include <string>
#include <string_view>

namespace ToolText {

// The translation of `source`, marked with QT_TRANSLATE_NOOP("lgbtool", ...),
// with %1, %2... replaced by `arguments`.
std::string Translated(const char* source, std::initializer_list<std::string_view> arguments = {});

// A message of the document libraries in the user's language; the bytes it
// quotes stay as they are.
std::string Worded(const MessageText& message);

} // namespace ToolText
