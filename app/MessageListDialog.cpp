/*
 * Builds a fixed dialog in its constructor: a count line, one text holding all messages, and an OK
 * button that closes it. Nothing is updated afterwards, so a new list needs a new dialog.
 */
#include "MessageListDialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

MessageListDialog::MessageListDialog(const QStringList& messages, QWidget* parent)
    : QDialog(parent), m_count(new QLabel(this)), m_text(new QPlainTextEdit(this))
{
    setWindowTitle(QStringLiteral("Error"));
    m_count->setText(messages.size() == 1 ? QStringLiteral("1 message:")
                                          : QStringLiteral("%1 messages:").arg(messages.size()));
    m_text->setReadOnly(true);
    // Set after setReadOnly, which puts its own interaction flags in place; the keyboard flag
    // allows selecting without a mouse.
    m_text->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    m_text->setLineWrapMode(QPlainTextEdit::NoWrap);
    // The texts keep their own line breaks; a blank line parts one from the next.
    QStringList shown;
    shown.reserve(messages.size());
    // Line ends become "\n" on a copy, so the caller's list stays as it was.
    for (const QString& message : messages)
        shown << QString(message).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    m_text->setPlainText(shown.join(QStringLiteral("\n\n")));

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_count);
    layout->addWidget(m_text, 1);
    layout->addWidget(buttons);
    resize(560, 360);
}
