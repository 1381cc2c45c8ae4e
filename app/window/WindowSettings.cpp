/*
 * Keeps the window's geometry, dock layout, column widths and reading pane choice in QSettings
 * between starts. The owner calls restore() once the header, docks and reading pane action exist,
 * keepOnScreenWhenShown() as the window is shown, and save() as it closes. Placement is corrected
 * twice, at once and again at the first expose event that the event filter sees.
 */
#include "WindowSettings.h"

#include "TranslationTable.h"

#include <QAction>
#include <QHeaderView>
#include <QMainWindow>
#include <QScreen>
#include <QSettings>
#include <QWindow>
#include <algorithm>

namespace {

const QString GeometryKey = QStringLiteral("window/geometry");
const QString PanelsKey = QStringLiteral("window/panels");
const QString ColumnWidthsKey = QStringLiteral("window/columnWidths");
const QString ReadingPaneKey = QStringLiteral("window/readingPane");

} // namespace

WindowSettings::WindowSettings(QMainWindow& window, QHeaderView& header, QAction& readingPaneShown)
    : QObject(&window), m_window(window), m_header(header), m_readingPaneShown(readingPaneShown)
{}

void WindowSettings::restore()
{
    QSettings settings;
    m_window.restoreGeometry(settings.value(GeometryKey).toByteArray());
    m_window.restoreState(settings.value(PanelsKey).toByteArray());
    const QVariantList widths = settings.value(ColumnWidthsKey).toList();
    // A stored list of another length, such as the empty one of a first start, leaves the header's
    // widths as they are.
    if (widths.size() == TranslationTable::TranslationColumn) {
        for (int section = 0; section < TranslationTable::TranslationColumn; ++section)
            m_header.resizeSection(section, widths[section].toInt());
    }
    m_readingPaneShown.setChecked(settings.value(ReadingPaneKey, true).toBool());
}

void WindowSettings::save(std::span<const int> columnWidths) const
{
    QSettings settings;
    settings.setValue(GeometryKey, m_window.saveGeometry());
    settings.setValue(PanelsKey, m_window.saveState());
    settings.setValue(ColumnWidthsKey, QVariantList(columnWidths.begin(), columnWidths.end()));
    settings.setValue(ReadingPaneKey, m_readingPaneShown.isChecked());
}

void WindowSettings::keepOnScreenWhenShown()
{
    keepOnScreen();
    if (QWindow* shown = m_window.windowHandle())
        shown->installEventFilter(this);
}

bool WindowSettings::eventFilter(QObject* watched, QEvent* event)
{
    QWindow* shown = m_window.windowHandle();
    if (watched == shown && event->type() == QEvent::Expose && shown->isExposed()) {
        // One correction is enough. With the filter left on, a later expose would pull back a
        // window the user had moved partly off the screen.
        shown->removeEventFilter(this);
        keepOnScreen();
    }
    return QObject::eventFilter(watched, event);
}

// Whatever the font scale or the screens, the whole window starts on a screen.
void WindowSettings::keepOnScreen()
{
    // A maximized or full-screen window is the window manager's to place.
    if (!m_window.screen() ||
        (m_window.windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)))
        return;
    const QRect available = m_window.screen()->availableGeometry();
    QWindow* shown = m_window.windowHandle();
    const QMargins frame = shown ? shown->frameMargins() : QMargins();
    // The frame is taken off the available size, so that window and frame together fit.
    m_window.resize(m_window.size().boundedTo(available.size().shrunkBy(frame)));
    QRect placed = m_window.geometry().marginsAdded(frame);
    // On a screen from 0 to 1919, a window 800 wide has its left edge held between 0 and 1119. The
    // max keeps clamp's upper bound from falling below the lower one, which would be undefined,
    // when the window fills the screen.
    placed.moveLeft(std::clamp(placed.left(), available.left(),
                               std::max(available.left(), available.right() - placed.width())));
    placed.moveTop(std::clamp(placed.top(), available.top(),
                              std::max(available.top(), available.bottom() - placed.height())));
    // The window's own geometry: Qt's idea of the frame may still lag behind.
    m_window.setGeometry(placed.marginsRemoved(frame));
}
