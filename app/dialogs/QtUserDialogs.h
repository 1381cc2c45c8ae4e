// The program's dialogs: Qt's standard file dialogs and message boxes.
#pragma once

#include "UserDialogs.h"

#include <QCoreApplication>

class QWidget;

class QtUserDialogs : public UserDialogs
{
    // Supplies tr() without making the class a QObject.
    Q_DECLARE_TR_FUNCTIONS(QtUserDialogs)

public:
    // The owner may be null, which gives dialogs without a parent.
    explicit QtUserDialogs(QWidget* owner);

    std::optional<QString> openFileName(const FileDialog& dialog) override;
    std::optional<QString> saveFileName(const FileDialog& dialog) override;
    Answer askYesNoCancel(const QString& caption, const QString& text) override;
    bool askYesNo(const QString& caption, const QString& text) override;
    int choose(const Choice& choice) override;
    std::optional<int> askNumber(const QString& caption, const QString& label, int minimum,
                                 int maximum, int value) override;
    void showError(const QString& text) override;
    // Returns once the list is closed, so goToRow can be called several times before that.
    void showMessages(const QString& title, const MessageList& messages,
                      const std::function<void(int row)>& goToRow) override;
    int showModal(QDialog& dialog) override;

private:
    // Parent of the dialogs created here; not owned, and it must outlive this object.
    QWidget* m_owner;
};
