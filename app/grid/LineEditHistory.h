// The undo steps of a line of text since it was last set. Typed characters
// join into one step, and so do characters deleted one after another, until
// the caret is moved or another kind of edit comes.
#pragma once

#include <QString>
#include <vector>

class LineEditHistory
{
public:
    enum class Kind
    {
        Typing,
        Deleting,
        Other
    };

    // `removed` was replaced by `inserted` at `position`; the caret and the
    // anchor were where they stood before.
    struct Step
    {
        int position = 0;
        QString removed;
        QString inserted;
        int cursorBefore = 0;
        int anchorBefore = 0;
    };

    void clear();
    void record(Step step, Kind kind);
    // Whatever comes next starts a step of its own.
    void separate() { m_lastKind = Kind::Other; }

    bool canUndo() const { return m_done > 0; }
    bool canRedo() const { return m_done < m_steps.size(); }
    // The step to take back, or to make again; only when one is available.
    const Step& undo();
    const Step& redo();

private:
    bool joinsLast(const Step& step, Kind kind) const;

    std::vector<Step> m_steps;
    std::size_t m_done = 0;
    Kind m_lastKind = Kind::Other;
};
