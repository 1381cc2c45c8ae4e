// The program's dialogs: Qt's standard file dialogs and message boxes.
#pragma once

#include "UserDialogs.h"

class QWidget;

// Implements the dialog interface on top of one owner widget, which becomes the parent of the
// boxes it creates.
class QtUserDialogs : public UserDialogs
{
public:
    explicit QtUserDialogs(QWidget* owner);

    std::optional<QString> openFileName(const FileDialog& dialog) override;
    std::optional<QString> saveFileName(const FileDialog& dialog) override;
    Answer askYesNoCancel(const QString& caption, const QString& text) override;
    bool askYesNo(const QString& caption, const QString& text) override;
    bool askToProceed(const QString& caption, const QString& text, const QString& proceed) override;
    std::optional<int> askNumber(const QString& caption, const QString& label, int minimum,
                                 int maximum, int value) override;
    void showError(const QString& text) override;
    void showMessages(const QStringList& messages) override;
    // Runs the caller's dialog as it is: its parent is not changed, and the caller still owns it
    // afterwards.
    int showModal(QDialog& dialog) override;

private:
    // Not owned; used as parent by later calls, so it must outlive them.
    QWidget* m_owner;
};
