/*
 * Lays out an explanation, a percentage box and Ok and Cancel, and leaves the filling itself to
 * the caller. The caller runs the dialog and, once it is accepted, reads minimum(), which takes
 * the value straight from the spin box.
 */
#include "FillFromMemoryDialog.h"

#include "TranslationMemory.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QSpinBox>

FillFromMemoryDialog::FillFromMemoryDialog(QWidget* parent)
    : QDialog(parent), m_minimum(new QSpinBox(this))
{
    setWindowTitle(tr("Fill from Memory"));
    setObjectName(QStringLiteral("FillFromMemoryDialog"));
    m_minimum->setObjectName(QStringLiteral("MinimumSimilarity"));
    // Below the lookups' own minimum the memory finds no matches at all.
    m_minimum->setRange(TranslationMemory::DefaultMinimum, 100);
    // Must follow setRange(): a new QSpinBox ends at 99 and would cut 100 down to that.
    m_minimum->setValue(100);
    m_minimum->setSuffix(QStringLiteral("%"));
    auto* explanation = new QLabel(
        tr("Fills each untranslated row with the best match of the translation memory. Rows "
           "filled by a match below 100% are marked \"from memory\" until you accept or edit "
           "them."),
        this);
    explanation->setWordWrap(true);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    auto* layout = new QFormLayout(this);
    layout->addRow(explanation);
    layout->addRow(tr("&Lowest similarity:"), m_minimum);
    layout->addRow(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Typing changes the percentage at once, without a click into the box first.
    m_minimum->setFocus();
}

int FillFromMemoryDialog::minimum() const
{
    return m_minimum->value();
}
