// The messages of one command in one dialog: a load or merge can report
// hundreds of unmatched items, which must neither take a click each nor be
// cut off. Each shows with its section and item; a double click or Enter on
// one that concerns a row asks to go there. The selected messages can be
// copied as text.
#pragma once

#include "ListedMessage.h"

#include <QDialog>

class QLabel;
class QTreeWidget;
class QTreeWidgetItem;

class MessageListDialog : public QDialog
{
    Q_OBJECT

public:
    enum Column
    {
        SectionColumn,
        ItemColumn,
        MessageColumn
    };

    MessageListDialog(const QString& title, const MessageList& messages, QWidget* parent = nullptr);

    QLabel* countLabel() const { return m_count; }
    QTreeWidget* messageList() const { return m_list; }
    // The selected messages' texts, one after another, in list order.
    QString selectedText() const;

signals:
    void rowChosen(int row);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Emits rowChosen when the message has a row; false when it has none.
    bool chooseRowOf(const QTreeWidgetItem* item);
    // As large as the messages need, within the screen.
    void fitToContents();

    QLabel* m_count;
    QTreeWidget* m_list;
};
