/*
 * Gives a test a real main window to drive through scripted dialogs, sent keys and files in
 * temporary folders. Building it points the memory setting at the fixture's own folder, creates
 * the window, installs the dialogs and waits until the window is on the screen. A test then queues
 * answers, triggers commands or types, and reads the outcome from the cells or the saved files.
 */
#include "WindowFixture.h"

#include "LineEditor.h"
#include "MemoryCommands.h"
#include "TranslationModel.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QSettings>
#include <QTest>

namespace {

// What an earlier run of the same tests remembered must not shape this one,
// nor what another window of the run put into its memory.
std::unique_ptr<TF_LangMain> freshWindow(const QString& memoryFile)
{
    // The initializer of the static runs once per process, so settings are cleared before the
    // first window and not between later ones.
    static const bool cleared = [] {
        QSettings().clear();
        return true;
    }();
    Q_UNUSED(cleared);
    QSettings().setValue(QLatin1String(MemoryCommands::FileSetting), memoryFile);
    return std::make_unique<TF_LangMain>();
}

} // namespace

// m_window is declared last in the class: the memory folder exists before its path is asked for
// here, and the window is destroyed before the folders and dialogs.
WindowFixture::WindowFixture() : m_window(freshWindow(memoryFile()))
{
    m_window->setUserDialogs(dialogs);
    m_window->show();
    // As on a screen: the window is in sight before anyone acts on it.
    if (!QTest::qWaitForWindowExposed(m_window.get()))
        qFatal("main window not shown");
    QCoreApplication::processEvents(); // and laid out
}

WindowFixture::~WindowFixture() = default;

void WindowFixture::endWindow()
{
    m_window.reset();
}

QString WindowFixture::memoryFile() const
{
    return m_memoryDir.filePath(QStringLiteral("memory.sqlite"));
}

QString WindowFixture::path(const QString& name) const
{
    return m_dir.filePath(name);
}

QString WindowFixture::writeFile(const QString& name, const std::string& bytes) const
{
    const QString filePath = path(name);
    QFile file(filePath);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        qFatal("cannot write %s", qPrintable(filePath));
    file.write(bytes.data(), qint64(bytes.size()));
    return filePath;
}

std::string WindowFixture::readFile(const QString& filePath) const
{
    QFile file(filePath);
    // A file that cannot be opened reads as an empty one.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll().toStdString();
}

void WindowFixture::activate()
{
    // Under X11 a window takes the focus only once it is on the screen.
    if (!QTest::qWaitForWindowExposed(m_window.get()))
        qFatal("main window not shown");
    m_window->activateWindow();
    QApplication::setActiveWindow(m_window.get());
    if (!QTest::qWaitForWindowActive(m_window.get()))
        qFatal("main window not active");
}

void WindowFixture::runWithFile(QAction* command, const QString& fileName)
{
    // Queued first, because the command asks for the name while trigger runs.
    dialogs.fileNames.push_back(fileName);
    command->trigger();
}

void WindowFixture::typeText(QWidget* widget, const QString& text)
{
    for (const QChar character : text) {
        // The key code is the upper-case one: 'p' is sent as key 0x50 with the text "p".
        QKeyEvent press(QEvent::KeyPress, character.toUpper().unicode(), Qt::NoModifier,
                        QString(character));
        QApplication::sendEvent(widget, &press);
    }
}

void WindowFixture::pressKey(int key, Qt::KeyboardModifiers modifiers)
{
    QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), modifiers);
    QCoreApplication::processEvents();
}

void WindowFixture::typeIntoFocus(const QString& text)
{
    typeText(QApplication::focusWidget(), text);
    QCoreApplication::processEvents();
}

void WindowFixture::typeTranslation(const QString& text)
{
    LineEditor* edit = m_window->editLine();
    edit->setFocus();
    // The selected text is replaced by the first character typed.
    edit->selectAll();
    typeText(edit, text);
}

QString WindowFixture::cell(int column, int row) const
{
    return m_window->model()->cellText(column, row);
}
