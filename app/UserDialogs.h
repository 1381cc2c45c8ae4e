// Every modal dialog and message box of the window goes through this
// interface, so that the commands can run with scripted answers.
#pragma once

#include <QString>
#include <QStringList>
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

    struct FileDialog
    {
        QString title; // empty: the platform's default caption
        QStringList filters;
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
    // A question with a button named `proceed` that goes ahead, and Cancel
    // (the default); Esc answers Cancel. True when the button was chosen.
    virtual bool askToProceed(const QString& caption, const QString& text,
                              const QString& proceed) = 0;
    // A whole number between `minimum` and `maximum`; nullopt when cancelled.
    virtual std::optional<int> askNumber(const QString& caption, const QString& label, int minimum,
                                         int maximum, int value) = 0;
    // An error box with the caption "Error" and one OK button.
    virtual void showError(const QString& text) = 0;
    // The messages of one command together: their count and every text, in
    // order, in a scrollable text that can be selected and copied; one OK.
    virtual void showMessages(const QStringList& messages) = 0;
    // Shows one of the window's own dialogs modally; returns its result code.
    virtual int showModal(QDialog& dialog) = 0;
};
