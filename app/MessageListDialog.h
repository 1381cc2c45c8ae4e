// The messages of one command in one dialog: a load or merge can report
// hundreds of unmatched items, which must neither take a click each nor be
// cut off. The texts can be selected and copied.
#pragma once

#include <QDialog>
#include <QStringList>

class QLabel;
class QPlainTextEdit;

class MessageListDialog : public QDialog
{
    Q_OBJECT

public:
    MessageListDialog(const QStringList& messages, QWidget* parent = nullptr);

    QLabel* countLabel() const { return m_count; }
    QPlainTextEdit* textArea() const { return m_text; }

private:
    QLabel* m_count;
    QPlainTextEdit* m_text;
};
