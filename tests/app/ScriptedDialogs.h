// Answers the window's dialogs from a script and records what was asked.
#pragma once

#include "UserDialogs.h"

#include <deque>
#include <functional>
#include <vector>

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
    // Answers for the Yes/No/Cancel, the Yes/No and the go-ahead questions, in
    // order; none left answers Cancel, or No; Yes goes ahead.
    std::deque<Answer> answers;
    // Acts on a modal dialog while it is shown, e.g. types and clicks Ok. A
    // dialog still open afterwards is cancelled.
    std::function<void(QDialog&)> onModal;

    std::vector<FileRequest> fileRequests;
    QStringList questions;
    // Answers for askNumber, in order; none left cancels.
    std::deque<int> numbers;
    QStringList errors;
    std::vector<QStringList> messageLists;
    int modalCount = 0;

    std::optional<QString> openFileName(const FileDialog& dialog) override;
    std::optional<QString> saveFileName(const FileDialog& dialog) override;
    Answer askYesNoCancel(const QString& caption, const QString& text) override;
    bool askYesNo(const QString& caption, const QString& text) override;
    // Recorded as "caption|text|proceed".
    bool askToProceed(const QString& caption, const QString& text, const QString& proceed) override;
    std::optional<int> askNumber(const QString& caption, const QString& label, int minimum,
                                 int maximum, int value) override;
    void showError(const QString& text) override;
    void showMessages(const QStringList& messages) override;
    int showModal(QDialog& dialog) override;

private:
    std::optional<QString> nextFileName(bool save, const FileDialog& dialog);
    Answer nextAnswer(const QString& caption, const QString& text);
};
