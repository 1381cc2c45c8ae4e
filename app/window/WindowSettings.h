// What the window remembers from one start to the next: its place and size,
// its panels, the widths the user gave the columns and whether the reading
// pane is shown. Wherever it was left, the window starts on a screen.
#pragma once

#include <QObject>
#include <span>

class QAction;
class QHeaderView;
class QMainWindow;

class WindowSettings : public QObject
{
    Q_OBJECT

public:
    // `window` owns the settings; `header` holds the column widths and
    // `readingPaneShown` shows the reading pane.
    WindowSettings(QMainWindow& window, QHeaderView& header, QAction& readingPaneShown);

    void restore();
    // `columnWidths` are the widths the user gave the columns before the
    // translation, not those a narrow window left them.
    void save(std::span<const int> columnWidths) const;
    // Places the whole window on a screen as it is shown, and again once it
    // is on the screen: only then is the frame the window manager adds known.
    void keepOnScreenWhenShown();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void keepOnScreen();

    QMainWindow& m_window;
    QHeaderView& m_header;
    QAction& m_readingPaneShown;
};
