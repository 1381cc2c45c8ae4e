// One undoable change of translations: the bytes of each changed row before
// and after, with its marks. Typing in a row during one visit
// merges into one step.
#pragma once

#include <QUndoCommand>
#include <functional>
#include <string>
#include <utility>
#include <vector>

class TranslationEdit : public QUndoCommand
{
public:
    struct RowText
    {
        std::string translation;
        bool sourceChanged = false; // the translation awaits review
        bool fromMemory = false;    // a fuzzy match filled it: it awaits review
        bool operator==(const RowText&) const = default;
    };

    struct Change
    {
        int row;
        RowText before;
        RowText after;
    };

    using RowTexts = std::vector<std::pair<int, RowText>>;
    // Puts the texts into their rows; `show` asks for the first of them to
    // be shown. The owner of the rows gives it, so that only it writes them.
    using Apply = std::function<void(const RowTexts& rows, bool show)>;

    // `visit` >= 0 marks typing, which merges with the typing of the same
    // visit of the same row.
    TranslationEdit(Apply apply, const QString& text, std::vector<Change> changes, int visit = -1);

    // Whether undoing this step gives `row` exactly `translation` and
    // touches no other row.
    bool restores(int row, const std::string& translation) const;
    // The visit whose typing this step holds; -1 for any other step.
    int visit() const { return m_visit; }

    void undo() override;
    void redo() override;
    int id() const override;
    bool mergeWith(const QUndoCommand* other) override;

private:
    Apply m_apply;
    std::vector<Change> m_changes;
    int m_visit;
    bool m_done = false; // the first redo is the change itself, made where the user is
};
