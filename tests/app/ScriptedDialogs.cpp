/*
 * Stands in for the user: each request is recorded first, then answered from the front of a queue
 * that the test filled beforehand. An answer is used up once given, so the script must follow the
 * order in which the window asks. An empty queue gives the cancelling answer instead of waiting.
 * Dialogs that are real widgets are shown without an event loop of their own and handed to a
 * callback, which must finish its work before it returns.
 */
#include "ScriptedDialogs.h"

#include "MessageListDialog.h"

#include <QDialog>
#include <algorithm>

std::optional<QString> ScriptedDialogs::nextFileName(bool save, const FileDialog& dialog)
{
    fileRequests.push_back({save, dialog});
    if (fileNames.empty())
        return std::nullopt;
    const QString answer = fileNames.front();
    fileNames.pop_front();
    if (answer.isNull())
        return std::nullopt;
    return answer;
}

std::optional<QString> ScriptedDialogs::openFileName(const FileDialog& dialog)
{
    return nextFileName(false, dialog);
}

std::optional<QString> ScriptedDialogs::saveFileName(const FileDialog& dialog)
{
    return nextFileName(true, dialog);
}

UserDialogs::Answer ScriptedDialogs::nextAnswer(const QString& caption, const QString& text)
{
    questions << caption + QLatin1Char('|') + text;
    if (answers.empty())
        return Answer::Cancel;
    const Answer answer = answers.front();
    answers.pop_front();
    return answer;
}

UserDialogs::Answer ScriptedDialogs::askYesNoCancel(const QString& caption, const QString& text)
{
    return nextAnswer(caption, text);
}

bool ScriptedDialogs::askYesNo(const QString& caption, const QString& text)
{
    return nextAnswer(caption, text) == Answer::Yes;
}

int ScriptedDialogs::choose(const Choice& choice)
{
    questions << choice.caption + QLatin1Char('|') + choice.text;
    if (choices.empty())
        return choice.escapeButton;
    // A caption that is not among the buttons gives -1 and so the escape button, but it is used up
    // all the same.
    const int chosen = int(choice.buttons.indexOf(choices.front()));
    choices.pop_front();
    return chosen < 0 ? choice.escapeButton : chosen;
}

std::optional<int> ScriptedDialogs::askNumber(const QString& caption, const QString& label,
                                              int minimum, int maximum, int)
{
    questions << caption + QLatin1Char('|') + label;
    if (numbers.empty())
        return std::nullopt;
    // Keeps the scripted number within the limits, as an input field would: 9 with a range of 1 to
    // 5 gives 5.
    const int number = std::clamp(numbers.front(), minimum, maximum);
    numbers.pop_front();
    return number;
}

void ScriptedDialogs::showError(const QString& text)
{
    errors << text;
}

void ScriptedDialogs::showMessages(const QString& title, const MessageList& messages,
                                   const std::function<void(int row)>& goToRow)
{
    QStringList texts;
    for (const ListedMessage& message : messages)
        texts << message.text;
    messageLists.push_back(texts);
    messageTitles << title;
    if (!onMessages)
        return;
    // The dialog lives only until this method returns, so the callback must not keep a reference
    // to it.
    MessageListDialog dialog(title, messages);
    QObject::connect(&dialog, &MessageListDialog::rowChosen, &dialog, goToRow);
    dialog.show();
    onMessages(dialog);
}

int ScriptedDialogs::showModal(QDialog& dialog)
{
    ++modalCount;
    dialog.show();
    if (onModal)
        onModal(dialog);
    // A dialog that the callback accepted is already hidden and keeps its result.
    if (dialog.isVisible())
        dialog.reject();
    return dialog.result();
}
