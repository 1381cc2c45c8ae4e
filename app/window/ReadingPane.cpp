/*
 * Shows what is known about one table row: its place, its source text, warnings, glossary terms
 * and suggested translations. showRow() rebuilds it all from the session, then asks the memory,
 * whose matches arrive later through a signal. Suggestions form one numbered list: those from the
 * same file come first and memory matches follow, so showSuggestions() must run before the
 * memory's part is shown. The numbers in the text are the positions in that list plus one, which
 * is how a shortcut finds its translation. Changes of memory, languages or glossary refresh only
 * the part they concern.
 */
#include "ReadingPane.h"

#include "CellText.h"
#include "MarkedText.h"
#include "MemoryLookup.h"
#include "SessionGlossary.h"
#include "TranslationModel.h"
#include "TranslationSession.h"
#include "WordDiff.h"

#include <QEvent>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

namespace {

// `text` as rich text, the words that `other` lacks in bold.
QString markedDifferences(const QString& text, const QString& other)
{
    return MarkedText::withBold(text, WordDiff::unmatchedWords(text, other));
}

// Lines of rich text that keep their runs of spaces, as the plain ones do.
QString richLines(const QStringList& lines)
{
    // The lines go in as markup, so callers must have escaped any plain text in them.
    return QStringLiteral("<div style=\"white-space:pre-wrap\">") +
           lines.join(QStringLiteral("<br>")) + QStringLiteral("</div>");
}

} // namespace

ReadingPane::ReadingPane(const TranslationSession& session, SessionMemory& memory,
                         const SessionGlossary& glossary, QWidget* parent)
    : QWidget(parent), m_session(session), m_glossary(glossary),
      m_lookup(new MemoryLookup(memory, this)), m_place(new QLabel(this)),
      m_sourceArea(new QScrollArea(this)), m_source(new QLabel(this)),
      m_notesArea(new QScrollArea(this)), m_findings(new QLabel(this)),
      m_sourceChange(new QLabel(this)), m_terms(new QLabel(this)), m_reuse(new QLabel(this)),
      m_matches(new QLabel(this))
{
    setObjectName(QStringLiteral("ReadingPane"));
    QFont bold = m_place->font();
    bold.setBold(true);
    m_place->setFont(bold);
    for (QLabel* label :
         {m_place, m_source, m_findings, m_sourceChange, m_terms, m_reuse, m_matches}) {
        // Where words that differ are marked, every text is escaped.
        const bool marked = label == m_sourceChange || label == m_matches;
        label->setTextFormat(marked ? Qt::RichText : Qt::PlainText);
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    }
    for (QLabel* label : {m_source, m_findings, m_sourceChange, m_terms, m_matches})
        label->setWordWrap(true);
    m_matches->setObjectName(QStringLiteral("MemoryMatches"));
    m_terms->setObjectName(QStringLiteral("GlossaryTerms"));
    m_source->setObjectName(QStringLiteral("SourceText"));
    m_terms->hide();
    m_source->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Words selected in the source stay selected beside those of the
    // translation field, which keeps the focus, for Add Term.
    m_source->setFocusPolicy(Qt::NoFocus);
    m_sourceArea->setFocusPolicy(Qt::NoFocus);
    m_findings->hide();
    m_sourceChange->hide();

    // The five notes share one scroll area, so a long list of matches scrolls inside the pane. The
    // stretch at the end keeps short notes at the top.
    auto* notes = new QWidget(this);
    auto* notesLayout = new QVBoxLayout(notes);
    notesLayout->setContentsMargins(0, 0, 0, 0);
    notesLayout->setSpacing(2);
    notesLayout->addWidget(m_findings);
    notesLayout->addWidget(m_sourceChange);
    notesLayout->addWidget(m_terms);
    notesLayout->addWidget(m_reuse);
    notesLayout->addWidget(m_matches);
    notesLayout->addStretch(1);
    // The scroll areas take ownership of their contents. Being resizable makes the contents follow
    // the width of the view, which the word wrap of the labels depends on.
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
    // The stretch factor gives the notes whatever height the source leaves over, since the source
    // area gets a fixed height for each row.
    layout->addWidget(m_notesArea, 1);
    // Must come after the layout is set up, because the height is computed from the layout's
    // margins and spacing.
    keepSteadyHeight();

    connect(m_lookup, &MemoryLookup::found, this, &ReadingPane::memoryFound);
    connect(&memory, &SessionMemory::opened, this, &ReadingPane::askMemoryAgain);
    connect(&memory, &SessionMemory::turnedOff, this, &ReadingPane::askMemoryAgain);
    connect(&session, &TranslationSession::memoryLanguagesChanged, this,
            &ReadingPane::askMemoryAgain);
    // New terms cannot alter the suggestions, so only the terms are built again and the memory is
    // not asked.
    connect(&glossary, &SessionGlossary::changed, this, [this] { showTerms(m_row); });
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
    // With the margins and spacing set in the constructor and 16 pixels for the place line, this
    // is 2 + 16 + 2, then the body lines, then 2 + 2 + 2. The two spacings lie between the three
    // parts; the lone 2 matches the extra pixels that showRow() gives the source area.
    setFixedHeight(margins.top() + QFontMetrics(m_place->font()).height() + spacing +
                   BodyLines * fontMetrics().lineSpacing() + 2 + spacing + margins.bottom());
}

// Also called for a row already shown, to bring it up to date. A negative row, or one without a
// key, blanks the pane.
void ReadingPane::showRow(int row)
{
    m_row = row;
    m_suggestions.clear();
    // Reset along with the list because showMemoryMatches() cuts the list back to this count. In
    // the branch for an empty row showSuggestions() is not called, and an old count would bring
    // back blank entries.
    m_sameFileSuggestions = 0;
    const TranslationTable& table = m_session.table();
    m_sourceArea->verticalScrollBar()->setValue(0);
    m_notesArea->verticalScrollBar()->setValue(0);
    if (row < 0 || !table.hasRowKey(row)) {
        m_place->clear();
        m_source->clear();
        m_findings->hide();
        m_sourceChange->hide();
        showTerms(row);
        m_reuse->clear();
        // Called for an empty row too: it withdraws the question still open for the row before and
        // clears its matches.
        lookUpMemory(row);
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
    // Measures the text wrapped at the present width. A short text gets just its own height and a
    // long one at most SourceLines lines, so the notes below keep their share.
    const int textHeight = m_source->heightForWidth(m_sourceArea->viewport()->width());
    m_sourceArea->setFixedHeight(
        std::min(textHeight, m_source->fontMetrics().lineSpacing() * SourceLines) + 2);

    showFindings(row);
    showSourceChange(row);
    showTerms(row);
    showSuggestions(row);
    lookUpMemory(row);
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
    // Cuts before decoding, so a very long cell costs no more than the part that is shown. A
    // shorter text passes whole.
    return m_session.codePage().decode(bytes.substr(0, TranslationModel::ShownLength));
}

QString ReadingPane::sourceOf(int row) const
{
    return shown(m_session.table().cell(TranslationTable::SourceColumn, row));
}

void ReadingPane::showSourceChange(int row)
{
    // An old source exists only for a row whose source changed after it was translated. It takes
    // precedence over the mark of a fill from memory, as one label serves both.
    const std::optional<std::string_view> oldSource = m_session.oldSourceOf(row);
    if (!oldSource) {
        // A fill below 100% is the other mark that waits for the translator.
        const bool fromMemory = m_session.rowStates().isFromMemory(row);
        m_sourceChange->setVisible(fromMemory);
        m_sourceChange->setText(
            fromMemory ? tr("Filled from the memory by a match below 100%; Ctrl+Enter accepts it.")
                             .toHtmlEscaped()
                       : QString());
        return;
    }
    m_sourceChange->show();
    const QString before = shown(*oldSource);
    const QString now = sourceOf(row);
    // The sentences are escaped before their places are filled, since escaping leaves "%1" alone.
    // The other way round, the bold tags from markedDifferences() would appear as text. Comparing
    // in both directions marks the words lost in the old source and those added in the new one.
    m_sourceChange->setText(
        richLines({tr("Source changed; the translation was made for: %1")
                       .toHtmlEscaped()
                       .arg(markedDifferences(before, now)),
                   tr("The source is now: %1").toHtmlEscaped().arg(markedDifferences(now, before)),
                   tr("Ctrl+Enter accepts it for the new source.").toHtmlEscaped()}));
}

// Fills the visible lines and m_termTranslations in step, so the term shown with Ctrl+Alt+1 is the
// entry at index 0.
void ReadingPane::showTerms(int row)
{
    m_termTranslations.clear();
    const TermIndex& index = m_glossary.terms();
    QStringList lines;
    if (row >= 0 && m_session.table().hasRowKey(row) && !index.isEmpty()) {
        for (const int found : index.termsIn(sourceOf(row))) {
            if (m_termTranslations.size() == MaxSuggestions)
                break;
            const GlossaryTerm& term = index.terms()[std::size_t(found)];
            // The shortcut gives the first translation although the line lists them all. value()
            // yields an empty string for a term that has none, so the numbering still agrees with
            // the lines.
            m_termTranslations << term.translations.value(0);
            const QString key = QString::number(m_termTranslations.size());
            const QString translations = term.translations.join(QStringLiteral(" / "));
            // All texts go into a single arg() call, so a "%2" inside a term or note is not taken
            // for a place to fill.
            lines << (term.note.isEmpty()
                          ? tr("Ctrl+Alt+%1   %2 = %3").arg(key, term.source, translations)
                          : tr("Ctrl+Alt+%1   %2 = %3   (%4)")
                                .arg(key, term.source, translations, term.note));
        }
    }
    m_terms->setVisible(!lines.isEmpty());
    m_terms->setText(lines.join(u'\n'));
}

void ReadingPane::showSuggestions(int row)
{
    const TranslationSession::SimilarSource* similar = m_session.similarSourceOf(row);
    // One place is held back for the similar source of the older version, which would otherwise be
    // crowded out when many rows have the same source text.
    const int identicalRoom = MaxSuggestions - (similar ? 1 : 0);
    QStringList lines;
    for (const SourceIndex::Reuse& reuse :
         m_session.sourceIndex().translationsFor(m_session.table(), row)) {
        if (int(m_suggestions.size()) == identicalRoom)
            break;
        // The suggestion keeps its own copy of the bytes exactly as they stand in the table, while
        // the line shows them decoded and possibly shortened. Taking it therefore gives the whole
        // translation.
        m_suggestions.push_back({std::string(reuse.translation), {}});
        const QString key = QString::number(m_suggestions.size());
        lines << (reuse.rows == 1
                      ? tr("Ctrl+%1   %2   (1 row)").arg(key, shown(reuse.translation))
                      : tr("Ctrl+%1   %2   (%3 rows)")
                            .arg(key, shown(reuse.translation), QString::number(reuse.rows)));
    }
    if (similar) {
        // Added after the identical ones, so it has the highest number among the suggestions of
        // the file. The percentage is cut, not rounded: a similarity of 0.876 is shown as 87%.
        m_suggestions.push_back({similar->translation, {}});
        // One arg() for all: a "%1" in a translation is text, not a place.
        lines << tr("Ctrl+%1   %2   (%3% similar: %4 / %5 of the older version)")
                     .arg(QString::number(m_suggestions.size()), shown(similar->translation),
                          QString::number(int(similar->similarity * 100)),
                          shown(similar->oldSection), shown(similar->oldItem));
    }
    m_reuse->setText(lines.isEmpty() ? tr("No other row has this source text.")
                                     : lines.join(u'\n'));
    // Marks where the part of the memory begins. Everything after this position can be replaced
    // without building the suggestions of the file again.
    m_sameFileSuggestions = m_suggestions.size();
}

// The memory is asked again only when the row, its source or the languages
// differ from the last question: the pane shows a row again after each edit.
void ReadingPane::lookUpMemory(int row)
{
    const auto languages = m_session.memoryLanguages();
    const QString source = row >= 0 && m_session.table().hasRowKey(row) ? sourceOf(row) : QString();
    // An empty source, unknown languages or a memory that is off all leave nothing to ask.
    // Dropping the query as well as cancelling the lookup means that an answer already on its way
    // is ignored by memoryFound().
    if (source.isEmpty() || !languages || !m_session.memory().isOn()) {
        m_memoryQuery.reset();
        m_lookup->cancel();
        m_memoryMatches.clear();
        showMemoryMatches();
        // showMemoryMatches() has just hidden the label, so the hint is set after it. It appears
        // only when the languages are all that is missing.
        if (!source.isEmpty() && !languages && m_session.memory().isOn()) {
            m_matches->setText(tr("The memory's matches need the languages of these files: "
                                  "Tools > Memory Languages...")
                                   .toHtmlEscaped());
            m_matches->show();
        }
        return;
    }
    const MemoryQuery query{row, source, *languages};
    // For an unchanged question the stored matches are kept and only added again below, since
    // showRow() has emptied the suggestions. For a new one they are cleared first, so matches of
    // another source do not show while the answer is awaited.
    if (m_memoryQuery != query) {
        m_memoryQuery = query;
        m_memoryMatches.clear();
        m_lookup->request(row, source, *languages);
    }
    showMemoryMatches();
}

void ReadingPane::memoryFound(int row, const std::vector<MemoryMatch>& matches)
{
    // Lookups answer later, when the user may have moved on. Only an answer for the row that is
    // both asked about and shown is taken.
    if (!m_memoryQuery || m_memoryQuery->row != row || row != m_row)
        return;
    m_memoryMatches = matches;
    showMemoryMatches();
}

void ReadingPane::askMemoryAgain()
{
    // Forgetting the last question makes the next one count as new, even though row, source and
    // languages may be the same.
    m_memoryQuery.reset();
    lookUpMemory(m_row);
}

// After the same-file suggestions, as many matches as there is room for; a
// match that only repeats one of them is left out.
void ReadingPane::showMemoryMatches()
{
    // Removes the matches added by an earlier call. This lets the method run again for the same
    // row, once when it is shown and once when the answer arrives, without listing anything twice.
    m_suggestions.resize(m_sameFileSuggestions);
    QStringList lines;
    for (const MemoryMatch& match : m_memoryMatches) {
        if (int(m_suggestions.size()) == MaxSuggestions)
            break;
        // Holds either the encoded translation or the reason it cannot be used. A match that
        // cannot be used keeps its number and its line, so the user learns why the shortcut does
        // nothing.
        Suggestion suggestion;
        if (const auto bytes =
                m_session.codePage().encode(CellText::toOneLine(match.unit.translation)))
            suggestion.translation = *bytes;
        else
            suggestion.refusal = tr("Ctrl+%1 is not taken: the code page %2 cannot hold its "
                                    "translation.")
                                     .arg(QString::number(m_suggestions.size() + 1),
                                          QString::fromLatin1(m_session.codePage().name()));
        // Compares encoded bytes, the form in which suggestions are stored. A match below 100%
        // stays even with the same translation, because its line shows a different source.
        const bool repeated =
            match.similarity == 100 && suggestion.refusal.isEmpty() &&
            std::any_of(m_suggestions.begin(), m_suggestions.end(), [&](const Suggestion& s) {
                return s.translation == suggestion.translation;
            });
        if (repeated)
            continue;
        // The line must be made before the suggestion is added, because memoryMatchLine() numbers
        // it as the size of the list plus one. After two suggestions of the file, the first match
        // is Ctrl+3.
        lines << memoryMatchLine(match, suggestion);
        m_suggestions.push_back(std::move(suggestion));
    }
    m_matches->setVisible(!lines.isEmpty());
    m_matches->setText(lines.isEmpty() ? QString() : richLines(lines));
}

QString ReadingPane::memoryMatchLine(const MemoryMatch& match, const Suggestion& suggestion) const
{
    const MemoryUnit& unit = match.unit;
    QStringList origin;
    // Empty parts are skipped, so a unit that knows only its file shows no stray separators.
    for (const QString& part : {unit.originFile, unit.originSection, unit.originItem}) {
        if (!part.isEmpty())
            origin << part;
    }
    const QString key = QString::number(m_suggestions.size() + 1);
    const QString percent = QString::number(match.similarity);
    // Shortened first and escaped afterwards; cutting escaped text could split an entity such as
    // "&amp;" in the middle.
    const QString translation =
        unit.translation.left(TranslationModel::ShownLength).toHtmlEscaped();
    // Reads the stored query, so this method may be called only while one is set. lookUpMemory()
    // ensures it by clearing the matches whenever it leaves the query empty.
    const QString source =
        markedDifferences(unit.source.left(TranslationModel::ShownLength), m_memoryQuery->source);
    QString line = origin.isEmpty() ? tr("Ctrl+%1   %2%   %3   for: %4")
                                          .toHtmlEscaped()
                                          .arg(key, percent, translation, source)
                                    : tr("Ctrl+%1   %2%   %3   for: %4   (%5)")
                                          .toHtmlEscaped()
                                          .arg(key, percent, translation, source,
                                               origin.join(QStringLiteral(" / ")).toHtmlEscaped());
    if (!suggestion.refusal.isEmpty())
        line += QStringLiteral("   <i>") +
                tr("(not usable: the code page cannot hold it)").toHtmlEscaped() +
                QStringLiteral("</i>");
    return line;
}

// The index counts from 0, so Ctrl+1 asks for 0. Outside the list the answer has neither a
// translation nor a refusal, which callers can tell from a match that is refused.
ReadingPane::Suggestion ReadingPane::suggestion(int index) const
{
    return index >= 0 && index < int(m_suggestions.size()) ? m_suggestions[std::size_t(index)]
                                                           : Suggestion();
}

QString ReadingPane::termTranslation(int index) const
{
    // An index without a term gives an empty string, as value() checks the range.
    return m_termTranslations.value(index);
}

QString ReadingPane::placeText() const
{
    return m_place->text();
}

QString ReadingPane::sourceText() const
{
    return m_source->text();
}

QString ReadingPane::selectedSourceText() const
{
    return m_source->selectedText();
}

QString ReadingPane::findingsText() const
{
    // isHidden() tells whether the label itself was hidden. isVisible() would also be false while
    // the pane or its window is not on screen, and the text would be lost then.
    return m_findings->isHidden() ? QString() : m_findings->text();
}

QString ReadingPane::sourceChangeText() const
{
    return m_sourceChange->isHidden() ? QString() : m_sourceChange->text();
}

QString ReadingPane::termsText() const
{
    return m_terms->isHidden() ? QString() : m_terms->text();
}

QString ReadingPane::memoryMatchesText() const
{
    return m_matches->isHidden() ? QString() : m_matches->text();
}

QString ReadingPane::suggestionsText() const
{
    // This label is not hidden when there are no suggestions, so the result can be the note that
    // no other row has the source text. It is empty when no usable row is shown.
    return m_reuse->text();
}
