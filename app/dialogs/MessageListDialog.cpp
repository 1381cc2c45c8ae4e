/*
 * Fills a list with the messages once, in the constructor, and sizes the window to fit them. A
 * double click and Enter both lead to chooseRowOf(), which emits rowChosen for a message that has
 * a row and leaves the dialog open. Enter is caught by an event filter on the list, ahead of the
 * dialog's own handling of the key. Copying goes through selectedText(), which takes the message
 * column alone.
 */
#include "MessageListDialog.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>
#include <QScrollBar>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Holds the row a message concerns, on the item's section column; a negative value means none.
constexpr int RowRole = Qt::UserRole;

} // namespace

MessageListDialog::MessageListDialog(const QString& title, const MessageList& messages,
                                     QWidget* parent)
    : QDialog(parent), m_count(new QLabel(this)), m_list(new QTreeWidget(this))
{
    setWindowTitle(title);
    m_count->setText(messages.size() == 1 ? tr("1 message:")
                                          : tr("%1 messages:").arg(messages.size()));
    m_list->setHeaderLabels({tr("Section"), tr("Item"), tr("Message")});
    m_list->setRootIsDecorated(false);
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setWordWrap(false);
    // Long messages are reached by scrolling sideways instead of ending in dots.
    m_list->setTextElideMode(Qt::ElideNone);
    QList<QTreeWidgetItem*> items;
    items.reserve(messages.size());
    for (const ListedMessage& message : messages) {
        // The texts keep their own line breaks.
        auto* item = new QTreeWidgetItem(
            {message.section, message.item,
             QString(message.text).replace(QStringLiteral("\r\n"), QStringLiteral("\n"))});
        item->setData(SectionColumn, RowRole, message.row);
        items << item;
    }
    // Adding the items in one go spares the view an update for each of them. The list owns them
    // from here on.
    m_list->addTopLevelItems(items);
    connect(m_list, &QTreeWidget::itemDoubleClicked, this,
            [this](const QTreeWidgetItem* item) { chooseRowOf(item); });
    // Enter on a message with a row goes there instead of closing the dialog.
    m_list->installEventFilter(this);

    auto* copy = new QAction(tr("&Copy"), m_list);
    copy->setShortcut(QKeySequence::Copy);
    // The shortcut works while the list itself has the focus. The same action also makes up the
    // list's context menu.
    copy->setShortcutContext(Qt::WidgetShortcut);
    connect(copy, &QAction::triggered, this,
            [this] { QApplication::clipboard()->setText(selectedText()); });
    m_list->addAction(copy);
    m_list->setContextMenuPolicy(Qt::ActionsContextMenu);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_count);
    layout->addWidget(m_list, 1);
    layout->addWidget(buttons);
    // Comes last, because it measures the finished layout and the filled columns.
    fitToContents();
}

QString MessageListDialog::selectedText() const
{
    QStringList texts;
    // Walks the list rather than the selection, so the texts come in list order whatever order
    // they were clicked in.
    for (int index = 0; index < m_list->topLevelItemCount(); ++index) {
        const QTreeWidgetItem* item = m_list->topLevelItem(index);
        if (item->isSelected())
            texts << item->text(MessageColumn);
    }
    return texts.join(QLatin1Char('\n'));
}

bool MessageListDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_list && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Returning true swallows the key. For a message without a row it passes on, and Enter
        // keeps its usual effect.
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && chooseRowOf(m_list->currentItem()))
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

bool MessageListDialog::chooseRowOf(const QTreeWidgetItem* item)
{
    // A list without a current item passes null, which counts as no row. Row 0 is a real row and
    // is emitted.
    const int row = item ? item->data(SectionColumn, RowRole).toInt() : -1;
    if (row < 0)
        return false;
    emit rowChosen(row);
    return true;
}

void MessageListDialog::fitToContents()
{
    int contentWidth = 2 * m_list->frameWidth();
    for (int column = SectionColumn; column <= MessageColumn; ++column) {
        m_list->resizeColumnToContents(column);
        contentWidth += m_list->columnWidth(column);
    }
    // Some of the screen is left for the window's frame and the table behind.
    const QSize room = screen()->availableGeometry().size() * 9 / 10;
    // Rows past the room's height would not be seen at first anyway.
    int contentHeight = 2 * m_list->frameWidth() + m_list->header()->sizeHint().height();
    // Stops once the height exceeds the room: with 900 available and rows of 20, some 45 are
    // measured even if there are hundreds.
    for (int row = 0; row < m_list->topLevelItemCount() && contentHeight <= room.height(); ++row)
        contentHeight += m_list->sizeHintForRow(row);

    const QMargins margins = layout()->contentsMargins();
    // The count line, the button and the spacing between them.
    const int otherHeight = sizeHint().height() - m_list->sizeHint().height();
    QSize wanted(contentWidth + margins.left() + margins.right(), contentHeight + otherHeight);
    // A vertical scroll bar takes its width from the columns, so the window grows by it. The width
    // is tested after this, since the bar may be what makes it too wide.
    if (wanted.height() > room.height())
        wanted.rwidth() += m_list->verticalScrollBar()->sizeHint().width();
    if (wanted.width() > room.width())
        wanted.rheight() += m_list->horizontalScrollBar()->sizeHint().height();
    // The screen limit is applied last and wins over the size hint: on a screen 1920 wide, a wish
    // for 2500 ends at 1728.
    resize(wanted.expandedTo(sizeHint()).boundedTo(room));
}
