// Answers the window's dialogs from a script and records what was asked.
#pragma once

#include "UserDialogs.h"

#include <deque>
#include <functional>
#include <vector>

class MessageListDialog;

class ScriptedDialogs : public UserDialogs
{
public:
    struct FileRequest
    {
        bool save;
        FileDialog dialog;
    };

    // Answers for the file dialogs, in order; a null QString cancels, and so
    // does a dialog with no answer left.
    std::deque<QString> fileNames;
    // Answers for the Yes/No/Cancel and the Yes/No questions, in order; none
    // left answers Cancel, or No.
    std::deque<Answer> answers;
    // The captions of the buttons to press in choose(), in order; none left,
    // or a caption the question does not have, presses its escape button.
    std::deque<QString> choices;
    // Acts on a modal dialog while it is shown, e.g. types and clicks Ok. A
    // dialog still open afterwards is cancelled.
    std::function<void(QDialog&)> onModal;
    // Acts on the window's real list of messages while it is shown; without
    // it, the messages are only recorded.
    std::function<void(MessageListDialog&)> onMessages;

    std::vector<FileRequest> fileRequests;
    QStringList questions;
    // Answers for askNumber, in order; none left cancels.
    std::deque<int> numbers;
    QStringList errors;
    // The texts and the title of each list of messages shown.
    std::vector<QStringList> messageLists;
    QStringList messageTitles;
    int modalCount = 0;

    std::optional<QString> openFileName(const FileDialog& dialog) override;
    std::optional<QString> saveFileName(const FileDialog& dialog) override;
    Answer askYesNoCancel(const QString& caption, const QString& text) override;
    bool askYesNo(const QString& caption, const QString& text) override;
    int choose(const Choice& choice) override;
    std::optional<int> askNumber(const QString& caption, const QString& label, int minimum,
                                 int maximum, int value) override;
    void showError(const QString& text) override;
    void showMessages(const QString& title, const MessageList& messages,
                      const std::function<void(int row)>& goToRow) override;
    int showModal(QDialog& dialog) override;

private:
    std::optional<QString> nextFileName(bool save, const FileDialog& dialog);
    Answer nextAnswer(const QString& caption, const QString& text);
};
