// Asks for a new term of the glossary: the source term, its translations
// (several separated by "|"), a note and whether case matters.
#pragma once

#include "Glossary.h"

#include <QDialog>

class QCheckBox;
class QDialogButtonBox;
class QLineEdit;

class AddTermDialog : public QDialog
{
    Q_OBJECT

public:
    // Starts with the words the user selected, either may be empty.
    AddTermDialog(const QString& source, const QString& translation, QWidget* parent);

    // The term as typed; valid once accepted.
    GlossaryTerm term() const;

private:
    void enableOk();

    QLineEdit* m_source;
    QLineEdit* m_translations;
    QLineEdit* m_note;
    QCheckBox* m_caseSensitive;
    QDialogButtonBox* m_buttons;
};
