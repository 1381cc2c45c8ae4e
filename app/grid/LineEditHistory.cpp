/*
 * Keeps the steps in one list that m_done splits: those before it can be undone, those from it on
 * redone. Undo and redo only move m_done, while recording cuts off the redoable rest first, so the
 * last step in the list is then the last one done.
 */
#include "LineEditHistory.h"

void LineEditHistory::clear()
{
    m_steps.clear();
    m_done = 0;
    m_lastKind = Kind::Other;
}

void LineEditHistory::record(Step step, Kind kind)
{
    m_steps.resize(m_done); // a new edit drops what could have been redone
    if (joinsLast(step, kind)) {
        Step& last = m_steps.back();
        if (kind == Kind::Typing) {
            last.inserted += step.inserted;
        } else if (step.position < last.position) { // Backspace
            last.removed.prepend(step.removed);
            last.position = step.position;
        } else { // Delete
            last.removed += step.removed;
        }
    } else {
        m_steps.push_back(std::move(step));
        m_done = m_steps.size();
    }
    m_lastKind = kind;
}

bool LineEditHistory::joinsLast(const Step& step, Kind kind) const
{
    if (kind == Kind::Other || kind != m_lastKind || m_steps.empty())
        return false;
    const Step& last = m_steps.back();
    // Typing joins where the last insertion ended: after "ab" at 3, only a character at 5 joins.
    if (kind == Kind::Typing)
        return step.removed.isEmpty() && step.position == last.position + last.inserted.size();
    // Backspace removes text that ends at the last position, Delete text that starts there.
    return step.inserted.isEmpty() && last.inserted.isEmpty() &&
           (step.position + step.removed.size() == last.position || step.position == last.position);
}

const LineEditHistory::Step& LineEditHistory::undo()
{
    m_lastKind = Kind::Other;
    return m_steps[--m_done];
}

const LineEditHistory::Step& LineEditHistory::redo()
{
    m_lastKind = Kind::Other;
    return m_steps[m_done++];
}
