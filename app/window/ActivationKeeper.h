// Gives a window the activation back when a modal dialog over it is gone and
// no window took it.
//
// A dialog that ends within moments, such as a progress dialog of quick work,
// can close before the window manager ever focused it. The window manager's
// focus-in for the window, arriving while the dialog still blocked it, was
// handed to the dialog, and none follows: the window keeps the keyboard, but
// Qt knows no active window, so menu access keys and window shortcuts are
// typed into the focused field instead.
#pragma once

#include <QApplication>
#include <QWidget>

class ActivationKeeper
{
public:
    explicit ActivationKeeper(QWidget* window) : m_window(window) {}
    ~ActivationKeeper()
    {
        if (!QApplication::activeWindow() && m_window->isVisible())
            m_window->activateWindow();
    }
    Q_DISABLE_COPY_MOVE(ActivationKeeper)

private:
    QWidget* m_window;
};
