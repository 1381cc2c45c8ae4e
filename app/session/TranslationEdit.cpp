/*
 * Keeps both states of each changed row and hands one of them to the owner's Apply on undo or
 * redo; Qt's undo stack calls redo() once when the step is pushed, and that call makes the change
 * itself.
 */
#include "TranslationEdit.h"

namespace {

constexpr int TypingId = 1;

} // namespace

TranslationEdit::TranslationEdit(Apply apply, const QString& text, std::vector<Change> changes,
                                 int visit)
    : QUndoCommand(text), m_apply(std::move(apply)), m_changes(std::move(changes)), m_visit(visit)
{}

bool TranslationEdit::restores(int row, const std::string& translation) const
{
    return m_changes.size() == 1 && m_changes.front().row == row &&
           m_changes.front().before.translation == translation;
}

void TranslationEdit::undo()
{
    RowTexts rows;
    for (const Change& change : m_changes)
        rows.emplace_back(change.row, change.before);
    m_apply(rows, true);
}

void TranslationEdit::redo()
{
    RowTexts rows;
    for (const Change& change : m_changes)
        rows.emplace_back(change.row, change.after);
    m_apply(rows, m_done);
    m_done = true;
}

int TranslationEdit::id() const
{
    // Qt's stack offers a step to mergeWith() only when both ids are equal and not -1, which is
    // also what makes the cast there valid.
    return m_visit >= 0 ? TypingId : -1;
}

bool TranslationEdit::mergeWith(const QUndoCommand* other)
{
    const auto* typing = static_cast<const TranslationEdit*>(other);
    if (typing->m_visit != m_visit || typing->m_changes.size() != 1 || m_changes.size() != 1 ||
        typing->m_changes.front().row != m_changes.front().row)
        return false;
    // The first `before` stays: "a" to "ab", then "ab" to "abc", becomes "a" to "abc". The
    // comparison below includes the marks, so the same text with another mark is still a change.
    m_changes.front().after = typing->m_changes.front().after;
    // Typed back to where the visit began: the step changes nothing.
    if (m_changes.front().after == m_changes.front().before)
        setObsolete(true);
    return true;
}
