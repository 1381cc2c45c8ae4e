/*
 * Looks the text up in the installed Qt translators first and puts the arguments in afterwards, so
 * that their bytes are not converted through QString.
 */
#include "ToolText.h"

#include <QCoreApplication>

namespace ToolText {

std::string Translated(const char* source, std::initializer_list<std::string_view> arguments)
{
    return Lang::WithArguments(QCoreApplication::translate("lgbtool", source).toStdString(),
                               arguments);
}

std::string Worded(const MessageText& message)
{
    return Lang::WithArguments(
        QCoreApplication::translate("DocumentMessages", message.format).toStdString(),
        message.arguments);
}

} // namespace ToolText
