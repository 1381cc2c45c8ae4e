// A main window with scripted dialogs and a folder for its files.
#pragma once

#include "ScriptedDialogs.h"
#include "langmain.h"

#include <QTemporaryDir>
#include <memory>
#include <string>

class QAction;
class QWidget;

// A part of the window (a menu, a command, a panel), found by its type and,
// when given, its object name, as tools that drive an application find it.
// The test run ends when the window has no such part.
template <class Part> Part* windowPart(const TF_LangMain& window, const char* objectName = nullptr)
{
    Part* part = window.findChild<Part*>(QString::fromLatin1(objectName));
    if (!part)
        qFatal("The window has no %s %s", Part::staticMetaObject.className(),
               objectName ? objectName : "");
    return part;
}

class WindowFixture
{
public:
    WindowFixture();
    ~WindowFixture();

    TF_LangMain& window() { return *m_window; }
    // Ends the window as the end of its process would: what it keeps for
    // recovery is written, and the files it holds are let go. The folder stays.
    void endWindow();
    ScriptedDialogs dialogs;

    QString path(const QString& name) const;
    // The window's memory, apart from the files of the folder.
    QString memoryFile() const;
    // Writes `bytes` to a file in the folder and returns its path.
    QString writeFile(const QString& name, const std::string& bytes) const;
    std::string readFile(const QString& path) const;

    // Makes the window the active one, as window shortcuts such as Ctrl+S need.
    void activate();
    // Runs a menu command whose file dialog answers `fileName`.
    void runWithFile(QAction* command, const QString& fileName);
    // Types any text into `widget`, each character with the key code a
    // keyboard gives it.
    static void typeText(QWidget* widget, const QString& text);
    // A key, or text, into the focused widget as a user gives it: each
    // followed by a pass of the event loop.
    static void pressKey(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    static void typeIntoFocus(const QString& text);
    // Replaces the current row's translation by typing into the edit line.
    void typeTranslation(const QString& text);
    QString cell(int column, int row) const;

private:
    QTemporaryDir m_dir;
    QTemporaryDir m_memoryDir;
    std::unique_ptr<TF_LangMain> m_window;
};
