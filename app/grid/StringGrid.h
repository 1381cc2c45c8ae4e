// A string grid for the translation table: three fixed heading-style columns
// that stay in place when the grid scrolls sideways, and one editable column
// whose cell editor is always open on the current row.
#pragma once

#include <QList>
#include <QTableView>

class LineEditor;

class StringGrid : public QTableView
{
    Q_OBJECT

public:
    static constexpr int EditColumn = 3;
    static constexpr int RowHeight = 18;
    // Rows kept in sight above and below the current row, when the grid is tall enough.
    static constexpr int ContextRows = 2;

    // Where a move puts the new current row: as little scrolling as keeps it
    // in sight with its context, or near the top with its context above it.
    enum class Placement
    {
        Nearest,
        NearTop,
    };

    explicit StringGrid(QWidget* parent = nullptr);

    void setModel(QAbstractItemModel* model) override;

    int currentRow() const;
    // A programmatic move, like a navigation key; the row is scrolled into
    // sight even when it already was the current one.
    void setCurrentRow(int row, Placement placement = Placement::Nearest);

    LineEditor* cellEditor() const;

signals:
    // Each time the editor is loaded from a cell, with the text it shows.
    void editTextLoaded(int row, const QString& text);
    // After every user change of the editor's text, once the grid has stored
    // it, and when the editor leaves its cell.
    void editTextSet(int row, const QString& text);
    // For every key pressed in the grid or its editor, before either acts on
    // it; Shift+Tab comes as Tab with Shift.
    void keyPressed(int key, Qt::KeyboardModifiers modifiers);
    // After the current row changed, or the rows under it did.
    void currentRowChanged(int row);

protected:
    bool event(QEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void updateEditorGeometries() override;
    void dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                     const QList<int>& roles) override;
    void rowsInserted(const QModelIndex& parent, int start, int end) override;
    void rowsAboutToBeRemoved(const QModelIndex& parent, int start, int end) override;

private:
    int rowCount() const;
    QModelIndex editCell(int row) const;
    int frozenWidth() const;
    int visibleRows() const;

    bool handleKey(QKeyEvent* event, bool inEditor);
    bool navigate(int key, Qt::KeyboardModifiers modifiers);
    void toggleWholeSelection();
    void moveTo(int row);
    void scrollIntoView(int row);
    void scrollNearTop(int row);
    int contextRows() const;
    void updateRow(int row);
    void scrollRows(int delta);

    void leaveCell();
    void loadEditor();
    void placeEditor();
    void storeText(int row, const QString& text);
    void writeText(const QModelIndex& cell, const QString& text);
    void editorEdited(const QString& text);
    void restoreEditor();
    void paintFrozenColumns(const QRect& area);
    void showEditorAsCurrent();

    LineEditor* m_editor;
    QList<QMetaObject::Connection> m_modelConnections;
    int m_row = -1;     // the current row; -1 while the model has no rows
    int m_editRow = -1; // the row whose text the editor holds
    bool m_storing = false;
};
