/*
 * Builds the find bar from plain Qt widgets and turns typing, ticks, clicks and keys into signals.
 * The widgets themselves hold the state: query() and replacement() read them at the moment of the
 * call, so a receiver of queryChanged() or replaceRequested(), which carry no data, calls back for
 * the current values. An event filter on both text fields handles Enter and Escape before the
 * fields see them. The count label only shows what setCount() was last given.
 */
#include "FindBar.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

FindBar::FindBar(QWidget* parent)
    : QWidget(parent), m_find(new QLineEdit(this)), m_source(addOption(tr("&Source"), true)),
      m_translation(addOption(tr("Trans&lation"), true)), m_item(addOption(tr("&Item"), false)),
      m_section(addOption(tr("Section &name"), false)),
      m_matchCase(addOption(tr("Match &case"), false)), m_count(new QLabel(this)),
      m_replaceRow(new QWidget(this)), m_replace(new QLineEdit(m_replaceRow))
{
    m_find->setPlaceholderText(tr("Find"));
    m_find->setClearButtonEnabled(true);
    m_find->installEventFilter(this);
    connect(m_find, &QLineEdit::textChanged, this, &FindBar::queryChanged);

    auto* findRow = new QHBoxLayout;
    findRow->setContentsMargins(0, 0, 0, 0);
    findRow->addWidget(m_find, 1);
    findRow->addWidget(m_count);
    auto* optionRow = new QHBoxLayout;
    optionRow->setContentsMargins(0, 0, 0, 0);
    optionRow->addWidget(new QLabel(tr("Look in:"), this));
    for (QCheckBox* option : {m_source, m_translation, m_item, m_section, m_matchCase})
        optionRow->addWidget(option);
    optionRow->addStretch(1);

    m_replace->setPlaceholderText(tr("Replace with"));
    m_replace->installEventFilter(this);
    auto* replaceOne = new QPushButton(tr("&Replace"), m_replaceRow);
    auto* replaceAll = new QPushButton(tr("Replace &All"), m_replaceRow);
    connect(replaceOne, &QPushButton::clicked, this, &FindBar::replaceRequested);
    connect(replaceAll, &QPushButton::clicked, this, &FindBar::replaceAllRequested);
    auto* replaceRow = new QHBoxLayout(m_replaceRow);
    replaceRow->setContentsMargins(0, 0, 0, 0);
    replaceRow->addWidget(m_replace, 1);
    replaceRow->addWidget(replaceOne);
    replaceRow->addWidget(replaceAll);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 2, 4, 2);
    layout->setSpacing(2);
    layout->addLayout(findRow);
    layout->addLayout(optionRow);
    layout->addWidget(m_replaceRow);
    // The bar starts hidden, or it would appear together with its parent; open() brings it up.
    hide();
}

// Runs from the constructor's initialiser list, while later members are still unset, so it must
// not use any of them. The tick is set before the signal is connected, which keeps the initial
// state from emitting queryChanged().
QCheckBox* FindBar::addOption(const QString& caption, bool checked)
{
    auto* option = new QCheckBox(caption, this);
    option->setChecked(checked);
    connect(option, &QCheckBox::toggled, this, &FindBar::queryChanged);
    return option;
}

TextSearch::Query FindBar::query() const
{
    TextSearch::Query query;
    query.text = m_find->text();
    // Each ticked box adds its flag; with none ticked, fields is 0.
    query.fields = (m_source->isChecked() ? TextSearch::SourceField : 0) |
                   (m_translation->isChecked() ? TextSearch::TranslationField : 0) |
                   (m_item->isChecked() ? TextSearch::ItemField : 0) |
                   (m_section->isChecked() ? TextSearch::SectionField : 0);
    query.matchCase = m_matchCase->isChecked();
    return query;
}

QString FindBar::replacement() const
{
    return m_replace->text();
}

void FindBar::open(bool replacing)
{
    // Set on each opening, so that open(false) also takes away a replace row left from an earlier
    // open(true).
    m_replaceRow->setVisible(replacing);
    show();
    m_find->setFocus();
    m_find->selectAll();
}

void FindBar::setCount(const QString& text)
{
    m_count->setText(text);
}

QString FindBar::countText() const
{
    return m_count->text();
}

// Serves the find and the replace field alike, so Enter in the replace field searches too and
// replaces nothing. Returning true ends the key's way here; other events go on as usual.
bool FindBar::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter searches forward, Shift+Enter backward.
        emit findRequested(!(key->modifiers() & Qt::ShiftModifier));
        return true;
    case Qt::Key_Escape:
        hide();
        emit closed();
        return true;
    default:
        return QWidget::eventFilter(watched, event);
    }
}
