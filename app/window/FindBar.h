// The find bar above the edit line: the text to find, where to look, the
// count of matching rows, and with replacing on, the replacement and its two
// commands. It only collects what the user asks for; the window searches.
#pragma once

#include "TextSearch.h"

#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

class FindBar : public QWidget
{
    Q_OBJECT

public:
    explicit FindBar(QWidget* parent = nullptr);

    TextSearch::Query query() const;
    QString replacement() const;

    // Shows the bar with the find field focused; with replacing, also the
    // replace field and its buttons.
    void open(bool replacing);
    void setCount(const QString& text);
    QString countText() const;

    QLineEdit* findField() const { return m_find; }
    QLineEdit* replaceField() const { return m_replace; }

signals:
    void queryChanged();
    void findRequested(bool forward);
    void replaceRequested();
    void replaceAllRequested();
    void closed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QCheckBox* addOption(const QString& caption, bool checked);

    QLineEdit* m_find;
    QCheckBox* m_source;
    QCheckBox* m_translation;
    QCheckBox* m_item;
    QCheckBox* m_section;
    QCheckBox* m_matchCase;
    QLabel* m_count;
    QWidget* m_replaceRow;
    QLineEdit* m_replace;
};
