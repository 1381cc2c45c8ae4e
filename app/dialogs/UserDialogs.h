// Every modal dialog and message box of the window goes through this
// interface, so that the commands can run with scripted answers.
#pragma once

#include "ListedMessage.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class QDialog;

class UserDialogs
{
public:
    enum class Answer
    {
        Yes,
        No,
        Cancel
    };

    // A question with buttons of its own, for an answer that Yes and No
    // would not name plainly.
    struct Choice
    {
        QString caption;
        QString text;
        QStringList buttons; // their captions, with access keys
        int defaultButton = 0;
        int escapeButton = 0; // also the answer when the dialog is closed
    };

    struct FileDialog
    {
        QString title; // empty: the platform's default caption
        QStringList filters;
        QString proposedName{}; // a file, with its folder, that the dialog starts on
    };

    virtual ~UserDialogs() = default;

    // The chosen file name, or nullopt when the dialog was cancelled. The open
    // dialog accepts names of files that do not exist; the save dialog
    // replaces an existing file without asking.
    virtual std::optional<QString> openFileName(const FileDialog& dialog) = 0;
    virtual std::optional<QString> saveFileName(const FileDialog& dialog) = 0;
    // A question with Yes, No and Cancel; Esc answers Cancel.
    virtual Answer askYesNoCancel(const QString& caption, const QString& text) = 0;
    // A question with Yes (the default) and No; Esc answers No.
    virtual bool askYesNo(const QString& caption, const QString& text) = 0;
    // The index of the button chosen.
    virtual int choose(const Choice& choice) = 0;
    // A whole number between `minimum` and `maximum`; nullopt when cancelled.
    virtual std::optional<int> askNumber(const QString& caption, const QString& label, int minimum,
                                         int maximum, int value) = 0;
    // An error box with the caption "Error" and one OK button.
    virtual void showError(const QString& text) = 0;
    // The messages of one command together under `title`: their count and
    // each one with its section and item, in order, in a list that fits
    // them and can be copied from; one OK. A double click or Enter on a
    // message with a row calls `goToRow` with it, and the list stays open.
    virtual void showMessages(const QString& title, const MessageList& messages,
                              const std::function<void(int row)>& goToRow) = 0;
    // Shows one of the window's own dialogs modally; returns its result code.
    virtual int showModal(QDialog& dialog) = 0;
};
