// Asks for the languages of a pair of files whose headers do not name them,
// as the memory stores them: BCP 47 codes such as "en", "de" or "pt-BR".
#pragma once

#include "DocumentUnits.h"

#include <QDialog>

class QDialogButtonBox;
class QLineEdit;

class MemoryLanguageDialog : public QDialog
{
    Q_OBJECT

public:
    // Starts with `proposed`; a side left empty there is to be typed.
    MemoryLanguageDialog(const DocumentUnits::Languages& proposed, QWidget* parent);

    // The codes typed, normalised ("pt_br" gives "pt-BR"); valid once accepted.
    DocumentUnits::Languages languages() const;

private:
    void enableOk();

    QLineEdit* m_source;
    QLineEdit* m_target;
    QDialogButtonBox* m_buttons;
};
