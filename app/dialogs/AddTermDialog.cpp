/*
 * Lets the user enter a glossary term, starting from a given source and translation. Every edit of
 * those two fields runs enableOk, which builds the term the same way the caller gets it, so OK is
 * open exactly when term returns something complete. The focus starts on the translations only
 * when a source was given without a translation, otherwise on the source.
 */
#include "AddTermDialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>

AddTermDialog::AddTermDialog(const QString& source, const QString& translation, QWidget* parent)
    : QDialog(parent), m_source(new QLineEdit(source.trimmed(), this)),
      m_translations(new QLineEdit(translation.trimmed(), this)), m_note(new QLineEdit(this)),
      m_caseSensitive(new QCheckBox(tr("&Case matters"), this)),
      m_buttons(new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this))
{
    setWindowTitle(tr("Add Term"));
    setObjectName(QStringLiteral("AddTermDialog"));
    m_source->setObjectName(QStringLiteral("TermSource"));
    m_translations->setObjectName(QStringLiteral("TermTranslations"));
    m_note->setObjectName(QStringLiteral("TermNote"));
    m_caseSensitive->setObjectName(QStringLiteral("TermCaseSensitive"));
    m_translations->setToolTip(tr("Several translations are separated by |"));
    setMinimumWidth(fontMetrics().averageCharWidth() * 60);
    auto* layout = new QFormLayout(this);
    layout->addRow(tr("&Source term:"), m_source);
    layout->addRow(tr("&Translations:"), m_translations);
    layout->addRow(tr("&Note:"), m_note);
    layout->addRow(m_caseSensitive);
    layout->addRow(m_buttons);
    connect(m_buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_source, &QLineEdit::textChanged, this, &AddTermDialog::enableOk);
    connect(m_translations, &QLineEdit::textChanged, this, &AddTermDialog::enableOk);
    (source.trimmed().isEmpty() || !translation.trimmed().isEmpty() ? m_source : m_translations)
        ->setFocus();
    // The first texts were set before the signals were connected, so the button needs this one
    // call to match them.
    enableOk();
}

// Reads the fields as they are now, also while the dialog is still open.
GlossaryTerm AddTermDialog::term() const
{
    GlossaryTerm term;
    term.source = m_source->text().trimmed();
    // Blank parts are dropped and the rest trimmed: "a | | b" gives "a" and "b".
    for (const QString& translation : m_translations->text().split(u'|')) {
        if (!translation.trimmed().isEmpty())
            term.translations << translation.trimmed();
    }
    term.note = m_note->text().trimmed();
    term.caseSensitive = m_caseSensitive->isChecked();
    return term;
}

// A term has a source and at least one translation.
void AddTermDialog::enableOk()
{
    // Testing the parsed term instead of the raw text keeps OK disabled for input such as " " or
    // "|".
    const GlossaryTerm typed = term();
    m_buttons->button(QDialogButtonBox::Ok)
        ->setEnabled(!typed.source.isEmpty() && !typed.translations.isEmpty());
}
