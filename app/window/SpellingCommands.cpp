/*
 * Feeds the session's spelling results to three places that show translations: the grid's
 * translation column, the cell editor and the edit line. The two fields are checked against
 * m_source, the current row's source text, which showRow must set as the row changes; the grid's
 * cells use the source of their own row. When the session reports changed words, both fields are
 * rechecked and the grid is repainted. A correction chosen from a field's context menu goes back
 * into that field.
 */
#include "SpellingCommands.h"

#include "LineEditor.h"
#include "MisspellingDelegate.h"
#include "SessionSpelling.h"
#include "SpellingWords.h"
#include "StringGrid.h"
#include "TranslationSession.h"

#include <QActionGroup>
#include <QMenu>

namespace {

QAction* separator(QObject* parent)
{
    auto* action = new QAction(parent);
    action->setSeparator(true);
    return action;
}

} // namespace

// The grid must already have its cell editor, since the pointer is dereferenced here. The finders
// and the delegate keep this object's address, so it has to be alive whenever the fields or the
// grid ask for ranges.
SpellingCommands::SpellingCommands(TranslationSession& session, StringGrid& grid,
                                   LineEditor& editLine, QMenu& viewMenu, QObject* parent)
    : QObject(parent), m_session(session), m_spelling(session.spelling()), m_grid(grid),
      m_cellEditor(*grid.cellEditor()), m_editLine(editLine)
{
    m_languages = viewMenu.addMenu(tr("&Spelling Language"));
    m_languages->setObjectName(QStringLiteral("M_spellingLanguage"));
    m_languageChoices = new QActionGroup(m_languages);
    connect(m_languages, &QMenu::aboutToShow, this, &SpellingCommands::fillLanguageMenu);
    followField(m_cellEditor);
    followField(editLine);
    // Uses the source beside the cell being painted rather than m_source, since the grid also
    // paints rows other than the current one.
    grid.setItemDelegateForColumn(
        TranslationTable::TranslationColumn,
        new MisspellingDelegate(
            [this](const QString& text, const QModelIndex& cell) {
                return rangesOf(
                    text, cell.siblingAtColumn(TranslationTable::SourceColumn).data().toString());
            },
            &grid));
    connect(&m_spelling, &SessionSpelling::notice, this, &SpellingCommands::statusMessage);
    connect(&m_spelling, &SessionSpelling::wordsChanged, this, [this] {
        m_cellEditor.recheckSpelling();
        m_editLine.recheckSpelling();
        m_grid.viewport()->update();
    });
}

void SpellingCommands::followField(LineEditor& field)
{
    field.setMisspellingFinder([this](QStringView stretch) { return rangesOf(stretch, m_source); });
    connect(&field, &LineEditor::contextMenuAboutToShow, this,
            [this, &field](QMenu* menu, int position) { offerCorrections(field, menu, position); });
}

QList<QPair<int, int>> SpellingCommands::rangesOf(QStringView text, QStringView source)
{
    QList<QPair<int, int>> ranges;
    for (const SpellChecker::Misspelling& word : m_spelling.misspelled(text, source))
        ranges.append({int(word.start), int(word.length)});
    return ranges;
}

void SpellingCommands::showRow(int tableRow)
{
    const TranslationTable& table = m_session.table();
    // Has to be set before the rechecks, whose finders read it. A row outside the table, such as
    // -1, gives an empty source.
    m_source =
        tableRow >= 0 && tableRow < table.rowCount()
            ? m_session.codePage().decode(table.cell(TranslationTable::SourceColumn, tableRow))
            : QString();
    m_cellEditor.recheckSpelling();
    m_editLine.recheckSpelling();
}

// Puts the suggestions for the misspelled word at `position`, and the ways
// to take it as written, above the field's editing commands.
void SpellingCommands::offerCorrections(LineEditor& field, QMenu* menu, int position)
{
    const QString text = field.text();
    const QList<SpellChecker::Misspelling> words = m_spelling.misspelled(text, m_source);
    // Both ends count: for a word at 4 with length 5, positions 4 to 9 match, so a cursor right
    // behind its last letter still finds it.
    const auto word = std::find_if(words.begin(), words.end(), [position](const auto& w) {
        return w.start <= position && position <= w.start + w.length;
    });
    if (word == words.end())
        return;
    // The corrections go in before the field's first action; with an empty menu this is null, and
    // insertActions then appends them.
    QAction* editing = menu->actions().value(0);
    const int start = int(word->start);
    const QString written = text.mid(start, word->length);
    QList<QAction*> actions;
    for (const QString& suggestion : m_spelling.suggestions(word->word)) {
        auto* action = new QAction(suggestion, menu);
        connect(action, &QAction::triggered, this, [this, &field, start, written, suggestion] {
            // The field's text may have changed while the menu was open.
            if (field.text().mid(start, written.size()) != written)
                return;
            m_session.endTypingStep();
            field.replaceText(start, int(written.size()),
                              SpellingWords::keepingAccessKey(written, suggestion));
            m_session.endTypingStep();
        });
        actions.append(action);
    }
    if (actions.isEmpty()) {
        actions.append(new QAction(tr("No Suggestions"), menu));
        actions.last()->setEnabled(false);
    }
    actions.append(separator(menu));
    const QString misspelled = word->word;
    auto* add = new QAction(tr("Add to Dictionary"), menu);
    connect(add, &QAction::triggered, this,
            [this, misspelled] { m_spelling.addToDictionary(misspelled); });
    auto* ignore = new QAction(tr("Ignore"), menu);
    connect(ignore, &QAction::triggered, this,
            [this, misspelled] { m_spelling.ignore(misspelled); });
    actions << add << ignore << separator(menu);
    menu->insertActions(editing, actions);
}

// The dictionaries Enchant finds, and the header's language to go back to.
void SpellingCommands::fillLanguageMenu()
{
    // Clearing deletes the old items, which leave the action group as they go, so choices do not
    // pile up each time the menu shows.
    m_languages->clear();
    const std::optional<QString> chosen = m_spelling.chosenLanguage();
    const auto addChoice = [&](const QString& caption, const std::optional<QString>& language) {
        QAction* action = m_languages->addAction(
            caption, this, [this, language] { m_spelling.chooseLanguage(language); });
        action->setCheckable(true);
        // Two empty optionals are equal, so the header's item is checked when no language was
        // chosen. A chosen language that is not among the available ones leaves no item checked.
        action->setChecked(chosen == language);
        m_languageChoices->addAction(action);
    };
    addChoice(tr("As in the &Header"), std::nullopt);
    m_languages->addSeparator();
    const QStringList languages = m_spelling.availableLanguages();
    for (const QString& language : languages)
        addChoice(language, language);
    if (languages.isEmpty())
        m_languages->addAction(tr("No Dictionaries Found"))->setEnabled(false);
}
