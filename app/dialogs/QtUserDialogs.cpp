/*
 * Answers each request with a Qt dialog that blocks until the user is done, and turns Qt's result
 * into the interface's own types. Both file dialogs share runFileDialog(), differing in the accept
 * mode, and remember their folders in the settings. Cancelling comes back as nullopt, Cancel,
 * false or the escape button's index, depending on the question.
 */
#include "QtUserDialogs.h"

#include "MessageListDialog.h"

#include <QDialog>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>

namespace {

// "*.*" would ask for a dot, which many names here do not have: a filter of
// "*.*" means every file, as it does where such captions come from.
void matchEveryFileForStarDotStar(QFileDialog& dialog)
{
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                     [&dialog](const QString& filter) {
                         // The widgets, and their model, exist once the dialog is shown.
                         auto* files = dialog.findChild<QFileSystemModel*>();
                         // "All files (*.*)" is widened to "*", while "Text (*.txt)" stays as it
                         // is. A dialog without such a model, as a native one, is left alone.
                         if (files && filter.endsWith(QLatin1String("(*.*)")))
                             files->setNameFilters({QStringLiteral("*")});
                     });
}

std::optional<QString> runFileDialog(QWidget* owner, const UserDialogs::FileDialog& request,
                                     QFileDialog::AcceptMode mode)
{
    QFileDialog dialog(owner, request.title);
    dialog.setAcceptMode(mode);
    // AnyFile lets the open dialog, too, return a name that does not exist yet.
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setNameFilters(request.filters);
    matchEveryFileForStarDotStar(dialog);
    // Each dialog opens where it was used last.
    const QString folderKey = QStringLiteral("folders/") +
                              (request.title.isEmpty() ? QStringLiteral("save") : request.title);
    // The title is part of the key: dialogs with the same title share a folder, and those without
    // one share "folders/save".
    QSettings settings;
    const QString folder = settings.value(folderKey).toString();
    if (!folder.isEmpty())
        dialog.setDirectory(folder);
    // Follows setDirectory(), so that the folder of a proposed file wins over the remembered one.
    if (!request.proposedName.isEmpty())
        dialog.selectFile(request.proposedName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    // Reached after acceptance alone; a cancelled dialog does not change the remembered folder.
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
    // Esc and closing the box also arrive here, as Qt reports them as the Cancel button.
    default:
        return Answer::Cancel;
    }
}

bool QtUserDialogs::askYesNo(const QString& caption, const QString& text)
{
    return QMessageBox::question(m_owner, caption, text, QMessageBox::Yes | QMessageBox::No,
                                 QMessageBox::Yes) == QMessageBox::Yes;
}

int QtUserDialogs::choose(const Choice& choice)
{
    QMessageBox box(QMessageBox::Question, choice.caption, choice.text, QMessageBox::NoButton,
                    m_owner);
    QList<QPushButton*> buttons;
    // Buttons of the same role give Qt no hint which one Esc means, so the escape button is named
    // below.
    for (const QString& caption : choice.buttons)
        buttons << box.addButton(caption, QMessageBox::ActionRole);
    // value() gives null for an index outside the list, where operator[] would read past its end.
    box.setDefaultButton(buttons.value(choice.defaultButton));
    box.setEscapeButton(buttons.value(choice.escapeButton));
    box.exec();
    // The cast pointer is just compared, not used. With three buttons, a click on the second gives
    // 1; no known button gives -1, which becomes the escape answer.
    const int chosen = buttons.indexOf(static_cast<QPushButton*>(box.clickedButton()));
    return chosen < 0 ? choice.escapeButton : chosen;
}

std::optional<int> QtUserDialogs::askNumber(const QString& caption, const QString& label,
                                            int minimum, int maximum, int value)
{
    bool ok = false;
    // On cancel getInt() returns the starting value, which could equally be an answer, so `ok` has
    // to decide.
    const int number =
        QInputDialog::getInt(m_owner, caption, label, value, minimum, maximum, 1, &ok);
    return ok ? std::optional<int>(number) : std::nullopt;
}

void QtUserDialogs::showError(const QString& text)
{
    QMessageBox::critical(m_owner, tr("Error"), text);
}

void QtUserDialogs::showMessages(const QString& title, const MessageList& messages,
                                 const std::function<void(int row)>& goToRow)
{
    MessageListDialog dialog(title, messages, m_owner);
    // goToRow runs while exec() is still waiting, which is why the list stays open. It must hold a
    // function if any message has a row, as calling an empty one throws.
    QObject::connect(&dialog, &MessageListDialog::rowChosen, &dialog, goToRow);
    dialog.exec();
}

int QtUserDialogs::showModal(QDialog& dialog)
{
    // The dialog remains the caller's, who can read its fields after this returns.
    return dialog.exec();
}
