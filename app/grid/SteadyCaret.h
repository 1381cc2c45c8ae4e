// Keeps the caret of a line edit lit instead of blinking while the edit has
// the focus and holds a long text. Qt's line edit lays out its whole text
// each time it paints, and the caret blinks by painting twice a second: a
// long text would keep a core busy in a window left alone.
#pragma once

#include <QObject>
#include <QSet>

class QLineEdit;

class SteadyCaret : public QObject
{
    Q_OBJECT

public:
    // From this many characters on, a watched edit's caret stops blinking.
    static constexpr qsizetype LongText = 1000;

    // Watches `edit` for as long as it lives.
    static void watch(QLineEdit* edit);

private:
    explicit SteadyCaret(QObject* parent);

    void update();

    QSet<const QObject*> m_edits;
    // The application's flash time while the caret is held steady, or -1.
    int m_heldFlashTime = -1;
};
