/*
 * Turns a document's message into its listed form: a message with a format has its arguments
 * decoded first and then put into the translated wording, others have their text decoded.
 */
#include "ListedMessage.h"

#include "MessageWording.h"

ListedMessage listedMessage(const DocumentMessage& message,
                            const std::function<QString(const std::string&)>& decode)
{
    QString text;
    if (message.wording.format) {
        QStringList arguments;
        for (const std::string& argument : message.wording.arguments)
            arguments.append(decode(argument));
        text = MessageWording::translated(message.wording.format, arguments);
    } else {
        text = decode(message.text);
    }
    return {text, decode(message.section), decode(message.item), message.row};
}
