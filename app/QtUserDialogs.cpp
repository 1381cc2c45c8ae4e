/*
 * Answers the program's questions with modal Qt dialogs and turns each result into a plain value,
 * an Answer or an empty optional. Both file dialogs share one helper, which also remembers folders
 * in the settings. Each call blocks until the user has closed the dialog.
 */
#include "QtUserDialogs.h"

#include "MessageListDialog.h"

#include <QDialog>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>

namespace {

std::optional<QString> runFileDialog(QWidget* owner, const UserDialogs::FileDialog& request,
                                     QFileDialog::AcceptMode mode)
{
    QFileDialog dialog(owner, request.title);
    dialog.setAcceptMode(mode);
    // AnyFile also accepts a name that does not exist yet, in open mode too.
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setNameFilters(request.filters);
    // Each dialog opens where it was used last.
    const QString folderKey = QStringLiteral("folders/") +
                              (request.title.isEmpty() ? QStringLiteral("save") : request.title);
    QSettings settings;
    // The key is built from the title, so dialogs with the same title share a folder, and those
    // without a title share "folders/save".
    const QString folder = settings.value(folderKey).toString();
    if (!folder.isEmpty())
        dialog.setDirectory(folder);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    // Stored only after a choice was accepted; a cancelled dialog leaves the remembered folder
    // alone.
    settings.setValue(folderKey, dialog.directory().absolutePath());
    return dialog.selectedFiles().constFirst();
}

} // namespace

QtUserDialogs::QtUserDialogs(QWidget* owner) : m_owner(owner) {}

std::optional<QString> QtUserDialogs::openFileName(const FileDialog& dialog)
{
    return runFileDialog(m_owner, dialog, QFileDialog::AcceptOpen);
}

std::optional<QString> QtUserDialogs::saveFileName(const FileDialog& dialog)
{
    return runFileDialog(m_owner, dialog, QFileDialog::AcceptSave);
}

UserDialogs::Answer QtUserDialogs::askYesNoCancel(const QString& caption, const QString& text)
{
    switch (QMessageBox::question(m_owner, caption, text,
                                  QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
                                  QMessageBox::Yes)) {
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    // Esc and closing the box arrive here as Cancel.
    default:
        return Answer::Cancel;
    }
}

bool QtUserDialogs::askYesNo(const QString& caption, const QString& text)
{
    // With no Cancel button, Qt takes No as the escape button, so closing the box counts as No.
    return QMessageBox::question(m_owner, caption, text, QMessageBox::Yes | QMessageBox::No,
                                 QMessageBox::Yes) == QMessageBox::Yes;
}

bool QtUserDialogs::askToProceed(const QString& caption, const QString& text,
                                 const QString& proceed)
{
    QMessageBox box(QMessageBox::Question, caption, text, QMessageBox::NoButton, m_owner);
    // A button with its own text has no standard button code, so the answer is found by comparing
    // pointers after exec.
    const QPushButton* proceedButton = box.addButton(proceed, QMessageBox::AcceptRole);
    QPushButton* cancelButton = box.addButton(QMessageBox::Cancel);
    // Enter and Esc both lead to Cancel; going ahead takes a deliberate choice of the other
    // button.
    box.setDefaultButton(cancelButton);
    box.setEscapeButton(cancelButton);
    box.exec();
    return box.clickedButton() == proceedButton;
}

std::optional<int> QtUserDialogs::askNumber(const QString& caption, const QString& label,
                                            int minimum, int maximum, int value)
{
    // The returned number alone cannot tell a cancel from an accepted value; only this flag can.
    bool ok = false;
    const int number =
        QInputDialog::getInt(m_owner, caption, label, value, minimum, maximum, 1, &ok);
    return ok ? std::optional<int>(number) : std::nullopt;
}

void QtUserDialogs::showError(const QString& text)
{
    QMessageBox::critical(m_owner, QStringLiteral("Error"), text);
}

void QtUserDialogs::showMessages(const QStringList& messages)
{
    MessageListDialog dialog(messages, m_owner);
    dialog.exec();
}

int QtUserDialogs::showModal(QDialog& dialog)
{
    return dialog.exec();
}
