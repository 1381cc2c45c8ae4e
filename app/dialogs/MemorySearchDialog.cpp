/*
 * Searches through a function supplied by the caller and lists the units it returns. Enter in the
 * words field runs searchTyped(), which splits the words into terms, calls the search and hands
 * units and terms to showResults(). Source and translation cells hold the plain text and a rich
 * version with the terms in bold; the delegate paints the rich one, while activating a result
 * emits the plain one. The dialog stays open afterwards, ready for another result or search.
 */
#include "MemorySearchDialog.h"

#include "MarkedText.h"
#include "MemoryText.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QTextDocument>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

// Paints a cell's MarkedTextRole, on one line, where the plain text would be.
class MarkedTextDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Works in two passes: the style draws the cell without text, which keeps the usual
    // background, selection and focus, then the rich text goes into the rectangle the style
    // reserves for text.
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override
    {
        QStyleOptionViewItem item = option;
        initStyleOption(&item, index);
        item.text.clear();
        // An option can come without a widget; the application's style then stands in.
        const QWidget* view = item.widget;
        QStyle* style = view ? view->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &item, painter, view);

        QTextDocument text;
        // A QTextDocument has a margin by default, which would shift the text against the plain
        // columns.
        text.setDocumentMargin(0);
        text.setDefaultFont(item.font);
        text.setHtml(index.data(MemorySearchDialog::MarkedTextRole).toString());
        const QRect area = style->subElementRect(QStyle::SE_ItemViewItemText, &item, view);
        // The layout is drawn directly because its paint context accepts a text colour; without
        // it, text on a selected row would not take the highlight's colour.
        QAbstractTextDocumentLayout::PaintContext context;
        context.palette.setColor(QPalette::Text,
                                 item.palette.color(item.state & QStyle::State_Selected
                                                        ? QPalette::HighlightedText
                                                        : QPalette::Text));
        // The view uses one painter for many cells, so the shift and the clip must be undone.
        painter->save();
        // Centres the text vertically: in an area 20 high, text 16 high starts 2 below the top.
        // The clip comes after the shift and so starts at 0, 0; it keeps long text out of the next
        // column.
        painter->translate(area.left(), area.top() + (area.height() - text.size().height()) / 2);
        painter->setClipRect(QRect(QPoint(0, 0), area.size()));
        text.documentLayout()->draw(painter, context);
        painter->restore();
    }
};

// `text` as rich text, with the runs where the terms occur in bold.
QString marked(const QString& text, const QStringList& terms)
{
    return MarkedText::withBold(text, MemoryText::occurrences(text, terms));
}

// Leaves out the empty parts: file "a", no section and item "5" give "a / 5". A null QString
// equals an empty one, so removeAll() drops both kinds.
QString origin(const MemoryUnit& unit)
{
    QStringList parts{unit.originFile, unit.originSection, unit.originItem};
    parts.removeAll(QString());
    return parts.join(QStringLiteral(" / "));
}

} // namespace

MemorySearchDialog::MemorySearchDialog(Search search, QWidget* parent)
    : QDialog(parent), m_search(std::move(search)), m_words(new QLineEdit(this)),
      m_results(new QTreeView(this)), m_model(new QStandardItemModel(0, 4, this)),
      m_found(new QLabel(this))
{
    setWindowTitle(tr("Search Memory"));
    setObjectName(QStringLiteral("MemorySearchDialog"));
    resize(760, 420);
    m_words->setObjectName(QStringLiteral("SearchWords"));
    m_words->setPlaceholderText(tr("Words, or a \"quoted phrase\""));
    auto* wordsLabel = new QLabel(tr("&Words:"), this);
    wordsLabel->setBuddy(m_words);

    // The labels, like the items of a row in showResults(), follow the order of the enum Column.
    m_model->setHorizontalHeaderLabels(
        {tr("Source"), tr("Translation"), tr("Languages"), tr("Origin")});
    m_results->setObjectName(QStringLiteral("SearchResults"));
    m_results->setModel(m_model);
    m_results->setRootIsDecorated(false);
    m_results->setUniformRowHeights(true);
    // Standard items are editable by default, and a double click would otherwise open an editor.
    m_results->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_results->setAlternatingRowColors(true);
    // A view does not own its delegates; the parent given here deletes this one, which serves both
    // columns.
    auto* markedText = new MarkedTextDelegate(m_results);
    m_results->setItemDelegateForColumn(SourceColumn, markedText);
    m_results->setItemDelegateForColumn(TranslationColumn, markedText);
    m_results->header()->resizeSection(SourceColumn, 260);
    m_results->header()->resizeSection(TranslationColumn, 260);

    auto* hint = new QLabel(tr("Double-click a result, or press Enter on it, to take its "
                               "translation into the current row."),
                            this);
    hint->setWordWrap(true);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    // Enter belongs to the words and the results, not to Close.
    buttons->button(QDialogButtonBox::Close)->setAutoDefault(false);

    auto* words = new QHBoxLayout;
    words->addWidget(wordsLabel);
    words->addWidget(m_words);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(words);
    layout->addWidget(m_results);
    layout->addWidget(m_found);
    layout->addWidget(hint);
    layout->addWidget(buttons);

    connect(m_words, &QLineEdit::returnPressed, this, &MemorySearchDialog::searchTyped);
    // Whichever column was activated, the translation of that row is sent, as plain text without
    // the bold markup.
    connect(m_results, &QAbstractItemView::activated, this, [this](const QModelIndex& index) {
        emit translationChosen(m_model->item(index.row(), TranslationColumn)->text());
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

void MemorySearchDialog::showForSearch()
{
    // show() does nothing to a dialog already open, so the next two calls bring it forward from
    // behind other windows.
    show();
    raise();
    activateWindow();
    m_words->setFocus();
    m_words->selectAll();
}

void MemorySearchDialog::searchTyped()
{
    // The terms serve to mark the hits; the search receives the words as typed. Without any term
    // the search is not called and the list is simply emptied.
    const QStringList terms = MemoryText::searchTerms(m_words->text());
    showResults(terms.isEmpty() ? std::vector<MemoryUnit>() : m_search(m_words->text()), terms);
}

void MemorySearchDialog::showResults(const std::vector<MemoryUnit>& units, const QStringList& terms)
{
    // Removes the rows rather than calling clear(), which would take the column headers away too.
    m_model->removeRows(0, m_model->rowCount());
    for (const MemoryUnit& unit : units) {
        QList<QStandardItem*> row{
            new QStandardItem(unit.source), new QStandardItem(unit.translation),
            new QStandardItem(unit.sourceLanguage + QStringLiteral(" → ") + unit.targetLanguage),
            new QStandardItem(origin(unit))};
        row[SourceColumn]->setData(marked(unit.source, terms), MarkedTextRole);
        row[TranslationColumn]->setData(marked(unit.translation, terms), MarkedTextRole);
        m_model->appendRow(row);
    }
    // Makes the first result current, so Enter works on it as soon as the list has the focus.
    if (m_model->rowCount() > 0)
        m_results->setCurrentIndex(m_model->index(0, SourceColumn));
    m_found->setText(tr("Units found: %1").arg(m_model->rowCount()));
}
