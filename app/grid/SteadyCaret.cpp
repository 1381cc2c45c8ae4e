#include "SteadyCaret.h"

#include <QApplication>
#include <QLineEdit>
#include <QStyleHints>

SteadyCaret::SteadyCaret(QObject* parent) : QObject(parent)
{
    connect(qApp, &QApplication::focusChanged, this, &SteadyCaret::update);
}

void SteadyCaret::watch(QLineEdit* edit)
{
    // The flash time belongs to the whole application, so one object holds it.
    auto* caret = qApp->findChild<SteadyCaret*>(QString(), Qt::FindDirectChildrenOnly);
    if (!caret)
        caret = new SteadyCaret(qApp);
    caret->m_edits.insert(edit);
    connect(edit, &QObject::destroyed, caret, [caret, edit] { caret->m_edits.remove(edit); });
    connect(edit, &QLineEdit::textChanged, caret, &SteadyCaret::update);
    caret->update();
}

void SteadyCaret::update()
{
    // Only the focused edit blinks, so holding the application's flash time
    // at zero stops no other caret; the focused edit's caret stays lit.
    const auto* focused = qobject_cast<const QLineEdit*>(QApplication::focusWidget());
    const bool steady = focused && m_edits.contains(focused) && focused->text().size() >= LongText;
    QStyleHints* hints = QGuiApplication::styleHints();
    if (steady && m_heldFlashTime < 0) {
        m_heldFlashTime = hints->cursorFlashTime();
        hints->setCursorFlashTime(0);
    } else if (!steady && m_heldFlashTime >= 0) {
        hints->setCursorFlashTime(m_heldFlashTime);
        m_heldFlashTime = -1;
    }
}
