// A message of one command as the window lists it: decoded, with the section
// and item it is about (empty when none) and the table row it concerns (-1
// for none), which a double click on it goes to.
#pragma once

#include "TranslationDocument.h"

#include <QList>
#include <QString>
#include <functional>

struct ListedMessage
{
    QString text;
    QString section{};
    QString item{};
    int row = -1;
};

using MessageList = QList<ListedMessage>;

// The message in the user's language, with the bytes it quotes decoded by
// `decode`.
ListedMessage listedMessage(const DocumentMessage& message,
                            const std::function<QString(const std::string&)>& decode);
