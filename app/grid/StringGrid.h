// A string grid for the translation table: three fixed heading-style columns
// and one editable column with a cell editor that is always open.
#pragma once

#include <QTableView>
#include <functional>

class QLineEdit;

class StringGrid : public QTableView
{
    Q_OBJECT

public:
    static constexpr int EditColumn = 3;
    static constexpr int RowHeight = 18;

    explicit StringGrid(QWidget* parent = nullptr);
    ~StringGrid() override;

    void setModel(QAbstractItemModel* model) override;

    int currentRow() const;
    // A programmatic move: raises onSelectCell and moves like a navigation key.
    void setCurrentRow(int row);

    QLineEdit* cellEditor() const;

    // Queues a key-down for the grid. It runs after the caller has returned
    // and after the input already queued, as if pressed in the grid.
    void postKeyDown(int key);

    // Raised each time the editor is loaded from a cell, before it shows the text.
    std::function<void(int col, int row, QString& value)> onGetEditText;
    // Raised after every user change of the editor's text (once the grid has
    // stored it) and when the editor leaves its cell.
    std::function<void(int col, int row, const QString& value)> onSetEditText;
    // Raised before a cell becomes current; clearing canSelect cancels the move.
    std::function<void(int col, int row, bool& canSelect)> onSelectCell;
    // Raised for every key pressed in the grid or its editor, before either
    // acts on it; setting key to 0 stops their own handling.
    std::function<void(int& key, Qt::KeyboardModifiers modifiers)> onKeyDown;

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* m_editor;
    int m_row = -1;
};
