// Asks how similar a memory's match must be to fill an untranslated row:
// 100% by default, as low as the memory's lookups go.
#pragma once

#include <QDialog>

class QSpinBox;

class FillFromMemoryDialog : public QDialog
{
    Q_OBJECT

public:
    explicit FillFromMemoryDialog(QWidget* parent);

    // The lowest similarity taken, in percent.
    int minimum() const;

private:
    QSpinBox* m_minimum;
};
