#include "ReadingPane.h"

#include "TranslationModel.h"
#include "TranslationSession.h"

#include <QEvent>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

ReadingPane::ReadingPane(const TranslationSession& session, QWidget* parent)
    : QWidget(parent), m_session(session), m_place(new QLabel(this)),
      m_sourceArea(new QScrollArea(this)), m_source(new QLabel(this)),
      m_notesArea(new QScrollArea(this)), m_findings(new QLabel(this)),
      m_sourceChange(new QLabel(this)), m_reuse(new QLabel(this))
{
    setObjectName(QStringLiteral("ReadingPane"));
    QFont bold = m_place->font();
    bold.setBold(true);
    m_place->setFont(bold);
    for (QLabel* label : {m_place, m_source, m_findings, m_sourceChange, m_reuse}) {
        label->setTextFormat(Qt::PlainText);
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    }
    for (QLabel* label : {m_source, m_findings, m_sourceChange})
        label->setWordWrap(true);
    m_source->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_findings->hide();
    m_sourceChange->hide();

    auto* notes = new QWidget(this);
    auto* notesLayout = new QVBoxLayout(notes);
    notesLayout->setContentsMargins(0, 0, 0, 0);
    notesLayout->setSpacing(2);
    notesLayout->addWidget(m_findings);
    notesLayout->addWidget(m_sourceChange);
    notesLayout->addWidget(m_reuse);
    notesLayout->addStretch(1);
    for (auto [area, content] : {std::pair{m_sourceArea, static_cast<QWidget*>(m_source)},
                                 std::pair{m_notesArea, notes}}) {
        area->setWidget(content);
        area->setWidgetResizable(true);
        area->setFrameShape(QFrame::NoFrame);
    }
    m_notesArea->setMinimumHeight(fontMetrics().lineSpacing());

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 2, 4, 2);
    layout->setSpacing(2);
    layout->addWidget(m_place);
    layout->addWidget(m_sourceArea);
    layout->addWidget(m_notesArea, 1);
    keepSteadyHeight();
}

void ReadingPane::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        keepSteadyHeight();
}

// The place line and BodyLines lines of text, whatever the row holds.
void ReadingPane::keepSteadyHeight()
{
    const QMargins margins = layout()->contentsMargins();
    const int spacing = layout()->spacing();
    setFixedHeight(margins.top() + QFontMetrics(m_place->font()).height() + spacing +
                   BodyLines * fontMetrics().lineSpacing() + 2 + spacing + margins.bottom());
}

void ReadingPane::showRow(int row)
{
    m_row = row;
    m_suggestions.clear();
    const TranslationTable& table = m_session.table();
    m_sourceArea->verticalScrollBar()->setValue(0);
    m_notesArea->verticalScrollBar()->setValue(0);
    if (row < 0 || !table.hasRowKey(row)) {
        m_place->clear();
        m_source->clear();
        m_findings->hide();
        m_sourceChange->hide();
        m_reuse->clear();
        return;
    }
    const TranslationModel& cells = *m_session.model();
    m_place->setText(cells.index(row, TranslationTable::SourceColumn)
                         .data(TranslationModel::SectionNameRole)
                         .toString() +
                     QStringLiteral(" / ") + cells.cellText(TranslationTable::ItemColumn, row));
    // As much of a long text as a cell shows; the pane scrolls the rest of it.
    m_source->setText(
        cells.index(row, TranslationTable::SourceColumn).data(Qt::DisplayRole).toString());
    const int textHeight = m_source->heightForWidth(m_sourceArea->viewport()->width());
    m_sourceArea->setFixedHeight(
        std::min(textHeight, m_source->fontMetrics().lineSpacing() * SourceLines) + 2);

    showFindings(row);
    showSourceChange(row);
    showSuggestions(row);
}

void ReadingPane::showFindings(int row)
{
    QStringList lines;
    for (const QString& message : m_session.findings().messages(row))
        lines << tr("Warning: %1").arg(message);
    m_findings->setVisible(!lines.isEmpty());
    m_findings->setText(lines.join(u'\n'));
}

QString ReadingPane::shown(std::string_view bytes) const
{
    return m_session.codePage().decode(bytes.substr(0, TranslationModel::ShownLength));
}

void ReadingPane::showSourceChange(int row)
{
    const std::optional<std::string_view> oldSource = m_session.oldSourceOf(row);
    m_sourceChange->setVisible(oldSource.has_value());
    m_sourceChange->setText(oldSource ? tr("Source changed; the translation was made for: %1\n"
                                           "Ctrl+Enter accepts it for the new source.")
                                            .arg(shown(*oldSource))
                                      : QString());
}

void ReadingPane::showSuggestions(int row)
{
    const TranslationSession::SimilarSource* similar = m_session.similarSourceOf(row);
    const int identicalRoom = MaxSuggestions - (similar ? 1 : 0);
    QStringList lines;
    for (const SourceIndex::Reuse& reuse :
         m_session.sourceIndex().translationsFor(m_session.table(), row)) {
        if (int(m_suggestions.size()) == identicalRoom)
            break;
        m_suggestions.emplace_back(reuse.translation);
        const QString key = QString::number(m_suggestions.size());
        lines << (reuse.rows == 1
                      ? tr("Ctrl+%1   %2   (1 row)").arg(key, shown(reuse.translation))
                      : tr("Ctrl+%1   %2   (%3 rows)")
                            .arg(key, shown(reuse.translation), QString::number(reuse.rows)));
    }
    if (similar) {
        m_suggestions.push_back(similar->translation);
        lines << tr("Ctrl+%1   %2   (%3% similar: %4 / %5 of the older version)")
                     .arg(m_suggestions.size())
                     .arg(shown(similar->translation))
                     .arg(int(similar->similarity * 100))
                     .arg(shown(similar->oldSection))
                     .arg(shown(similar->oldItem));
    }
    m_reuse->setText(lines.isEmpty() ? tr("No other row has this source text.")
                                     : lines.join(u'\n'));
}

std::string ReadingPane::suggestion(int index) const
{
    return index >= 0 && index < int(m_suggestions.size()) ? m_suggestions[std::size_t(index)]
                                                           : std::string();
}

QString ReadingPane::placeText() const
{
    return m_place->text();
}

QString ReadingPane::sourceText() const
{
    return m_source->text();
}

QString ReadingPane::findingsText() const
{
    return m_findings->isHidden() ? QString() : m_findings->text();
}

QString ReadingPane::sourceChangeText() const
{
    return m_sourceChange->isHidden() ? QString() : m_sourceChange->text();
}

QString ReadingPane::suggestionsText() const
{
    return m_reuse->text();
}
