/*
 * Shows details of one grid row: its place, its source text, a notice when the source has changed,
 * and translations that can be reused. showRow drives it all, reading from the session and
 * refilling the labels and the suggestion list together. suggestion then hands out the stored
 * bytes behind a numbered line, so its answers belong to the row shown last.
 */
#include "ReadingPane.h"

#include "TranslationModel.h"
#include "TranslationSession.h"

#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>
#include <algorithm>

ReadingPane::ReadingPane(const TranslationSession& session, QWidget* parent)
    : QWidget(parent), m_session(session), m_place(new QLabel(this)),
      m_sourceArea(new QScrollArea(this)), m_source(new QLabel(this)),
      m_sourceChange(new QLabel(this)), m_reuse(new QLabel(this))
{
    setObjectName(QStringLiteral("ReadingPane"));
    QFont bold = m_place->font();
    bold.setBold(true);
    m_place->setFont(bold);
    m_source->setWordWrap(true);
    m_sourceChange->setWordWrap(true);
    // Plain text keeps a source that contains markup from being rendered as rich text, which a
    // label would otherwise detect by itself.
    for (QLabel* label : {m_place, m_source, m_sourceChange, m_reuse}) {
        label->setTextFormat(Qt::PlainText);
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    }
    // A long source scrolls inside a few lines instead of pushing the grid away.
    m_sourceArea->setWidget(m_source);
    // The label follows the width of the area, so its text wraps there and only the height can
    // call for scrolling.
    m_sourceArea->setWidgetResizable(true);
    m_sourceArea->setFrameShape(QFrame::NoFrame);
    m_source->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 2, 4, 2);
    layout->setSpacing(2);
    layout->addWidget(m_place);
    layout->addWidget(m_sourceArea);
    layout->addWidget(m_sourceChange);
    m_sourceChange->hide();
    layout->addWidget(m_reuse);
}

void ReadingPane::showRow(int row)
{
    m_row = row;
    // Cleared before the early return, so a row without a key offers no suggestions left over from
    // the row before.
    m_suggestions.clear();
    const TranslationTable& table = m_session.table();
    // The negative check comes first, so the table is never asked about a row below zero.
    if (row < 0 || !table.hasRowKey(row)) {
        m_place->clear();
        m_source->clear();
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
    // The wrapped height depends on the width of the viewport, and is measured here for the new
    // text. The area then takes that height or SourceLines lines, whichever is less, plus 2
    // pixels: a text of 20 pixels gets 22.
    const int textHeight = m_source->heightForWidth(m_sourceArea->viewport()->width());
    m_sourceArea->setFixedHeight(
        std::min(textHeight, m_source->fontMetrics().lineSpacing() * SourceLines) + 2);

    showSourceChange(row);
    showSuggestions(row);
}

// Cuts the bytes before decoding them, so ShownLength counts bytes of the code page and a long
// text costs no more than its shown part.
QString ReadingPane::shown(std::string_view bytes) const
{
    return m_session.codePage().decode(bytes.substr(0, TranslationModel::ShownLength));
}

void ReadingPane::showSourceChange(int row)
{
    // An empty optional means the row is not marked as changed. An old source that is present but
    // empty still shows the notice.
    const std::optional<std::string_view> oldSource = m_session.oldSourceOf(row);
    m_sourceChange->setVisible(oldSource.has_value());
    m_sourceChange->setText(
        oldSource ? QStringLiteral("Source changed; the translation was made for: %1\n"
                                   "Ctrl+Enter accepts it for the new source.")
                        .arg(shown(*oldSource))
                  : QString());
}

void ReadingPane::showSuggestions(int row)
{
    const TranslationSession::SimilarSource* similar = m_session.similarSourceOf(row);
    // One place is kept for the similar source, so that identical ones cannot crowd it out.
    const int identicalRoom = MaxSuggestions - (similar ? 1 : 0);
    QStringList lines;
    for (const SourceIndex::Reuse& reuse :
         m_session.sourceIndex().translationsFor(m_session.table(), row)) {
        if (int(m_suggestions.size()) == identicalRoom)
            break;
        // The list keeps the translation as stored; only the line shown to the user is cut and
        // decoded.
        m_suggestions.emplace_back(reuse.translation);
        lines << QStringLiteral("Ctrl+%1   %2   (%3 %4)")
                     .arg(m_suggestions.size())
                     .arg(shown(reuse.translation))
                     .arg(reuse.rows)
                     .arg(reuse.rows == 1 ? QStringLiteral("row") : QStringLiteral("rows"));
    }
    if (similar) {
        m_suggestions.push_back(similar->translation);
        // The percentage is cut, not rounded: a similarity of 0.876 shows as 87. After two
        // identical sources this line is Ctrl+3.
        lines << QStringLiteral("Ctrl+%1   %2   (%3% similar: %4 / %5 of the older version)")
                     .arg(m_suggestions.size())
                     .arg(shown(similar->translation))
                     .arg(int(similar->similarity * 100))
                     .arg(shown(similar->oldSection))
                     .arg(shown(similar->oldItem));
    }
    m_reuse->setText(lines.isEmpty() ? QStringLiteral("No other row has this source text.")
                                     : lines.join(u'\n'));
}

// Takes an index from 0, one less than the number shown. Outside the list it returns an empty
// string, which looks the same as an empty translation.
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

QString ReadingPane::sourceChangeText() const
{
    // isHidden tells whether the label itself was hidden, so the text is also found while the
    // window is not on screen.
    return m_sourceChange->isHidden() ? QString() : m_sourceChange->text();
}

QString ReadingPane::suggestionsText() const
{
    return m_reuse->text();
}
