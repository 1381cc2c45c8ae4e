/*
 * Lets the user type two language codes and keeps Ok disabled until they form a usable pair. Each
 * change of either edit runs enableOk(), which reads both through languages(), the same method the
 * caller uses after acceptance. What was checked is thus exactly what the caller receives.
 */
#include "MemoryLanguageDialog.h"

#include "MemoryLanguage.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Blank text and text that is no valid code both give an empty string, so callers need a single
// isEmpty() test. Spaces around the code are dropped first.
QString typedCode(const QLineEdit& field)
{
    return MemoryLanguage::normalisedCode(field.text().trimmed()).value_or(QString());
}

} // namespace

MemoryLanguageDialog::MemoryLanguageDialog(const DocumentUnits::Languages& proposed,
                                           QWidget* parent)
    : QDialog(parent), m_source(new QLineEdit(proposed.source, this)),
      m_target(new QLineEdit(proposed.target, this)),
      m_buttons(new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this))
{
    setWindowTitle(tr("Memory Languages"));
    setObjectName(QStringLiteral("MemoryLanguageDialog"));
    m_source->setObjectName(QStringLiteral("SourceLanguage"));
    m_target->setObjectName(QStringLiteral("TargetLanguage"));
    auto* explanation =
        new QLabel(tr("The translation memory keeps its units by language. Give the languages of "
                      "these files as codes such as en, de or pt-BR."),
                   this);
    explanation->setWordWrap(true);
    // Keeps the wrapped explanation from being squeezed into a narrow column.
    setMinimumWidth(fontMetrics().averageCharWidth() * 60);
    auto* layout = new QFormLayout(this);
    layout->addRow(explanation);
    layout->addRow(tr("&Source language:"), m_source);
    layout->addRow(tr("&Target language:"), m_target);
    layout->addRow(m_buttons);
    connect(m_buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_source, &QLineEdit::textChanged, this, &MemoryLanguageDialog::enableOk);
    connect(m_target, &QLineEdit::textChanged, this, &MemoryLanguageDialog::enableOk);
    (proposed.source.isEmpty() ? m_source : m_target)->setFocus();
    // The proposed texts were set before the signals were connected, so the button's first state
    // has to be worked out here.
    enableOk();
}

DocumentUnits::Languages MemoryLanguageDialog::languages() const
{
    return {typedCode(*m_source), typedCode(*m_target)};
}

// A memory keeps translations from one language into another.
void MemoryLanguageDialog::enableOk()
{
    // The comparison uses normalised codes: "pt_br" and "pt-BR" count as the same language and
    // leave Ok disabled.
    const DocumentUnits::Languages typed = languages();
    m_buttons->button(QDialogButtonBox::Ok)
        ->setEnabled(!typed.source.isEmpty() && !typed.target.isEmpty() &&
                     typed.source != typed.target);
}
