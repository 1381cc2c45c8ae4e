/*
 * Builds the dialog's widgets at fixed positions and moves three text fields between a header and
 * its edits. Showing the dialog runs FormShow(), which decodes the header's bytes through the code
 * page; Ok runs Button1Click(), which encodes the edits back into the same header before the
 * dialog closes, while Cancel leaves the header as it was. FHeader and FEditable therefore have to
 * be set before the dialog is shown.
 */
#include "Fbinhead.h"

#include "CodePage.h"
#include "CodePageValidator.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

namespace {

// A field's text is stored with a closing NUL inside the field's width.
std::size_t textBytes(Lang::HeaderField field)
{
    // A field 16 bytes wide takes at most 15 bytes of text. The validator and storeField() share
    // this limit, so typing and storing agree.
    return field.width - 1;
}

} // namespace

TF_binheader::TF_binheader(const CodePage& codePage, QWidget* parent)
    : QDialog(parent), m_codePage(codePage)
{
    setWindowTitle(tr("Lang File Header"));
    setFixedSize(373, 329);

    PageControl1 = new QTabWidget(this);
    PageControl1->setGeometry(8, 8, 353, 281);
    TabSheet1 = new QWidget;
    PageControl1->addTab(TabSheet1, tr("Property"));

    E_language = addField(tr("Language:"), Lang::LanguageField, 20, 129, Label1);
    E_creator = addField(tr("Creator:"), Lang::CreatorField, 60, 129, Label2);
    E_description = addField(tr("Description:"), Lang::DescriptionField, 100, 249, Label3);
    // Needs the three labels and edits to exist, as it measures the former and moves the latter.
    makeRoomForLabels();

    Button1 = new QPushButton(tr("Ok"), this);
    Button1->setGeometry(184, 296, 75, 25);
    Button1->setDefault(true);
    Button2 = new QPushButton(tr("Cancel"), this);
    Button2->setGeometry(272, 296, 75, 25);
    Button2->setAutoDefault(false);

    // The header is written before accept(), so a caller waiting for the result finds it up to
    // date.
    connect(Button1, &QPushButton::clicked, this, [this] {
        Button1Click();
        accept();
    });
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
}

QLineEdit* TF_binheader::addField(const QString& caption, Lang::HeaderField field, int top,
                                  int width, QLabel*& label)
{
    label = new QLabel(caption, TabSheet1);
    label->move(24, top + 4);
    auto* edit = new QLineEdit(TabSheet1);
    edit->setGeometry(88, top, width, 21);
    // The limit counts bytes of the code page, not characters, which is why a validator does the
    // work rather than the edit's maximum length. The edit owns the validator.
    edit->setValidator(new CodePageValidator(m_codePage, textBytes(field), edit));
    return edit;
}

void TF_binheader::makeRoomForLabels()
{
    // The designed edit column at 88 suits a small font; a larger one would
    // cover the ends of the captions.
    int left = 88;
    for (QLabel* label : {Label1, Label2, Label3})
        left = qMax(left, label->x() + label->sizeHint().width() + 6);
    // Taken before the edits move: the description's right edge, 88 + 249 - 1 = 336, is the limit
    // for them all.
    const int right = E_description->geometry().right();
    // A caption 70 wide gives left = 24 + 70 + 6 = 100. The language edit then ends at 228 and
    // keeps its width; the description would end at 348, so it shrinks to 336 - 100 + 1 = 237.
    for (QLineEdit* edit : {E_language, E_creator, E_description}) {
        edit->move(left, edit->y());
        if (edit->geometry().right() > right)
            edit->setFixedWidth(right - left + 1);
    }
}

void TF_binheader::showEvent(QShowEvent* event)
{
    FormShow();
    QDialog::showEvent(event);
}

void TF_binheader::FormShow()
{
    showField(E_language, Lang::LanguageField);
    showField(E_creator, Lang::CreatorField);
    showField(E_description, Lang::DescriptionField);
    for (QLineEdit* edit : {E_language, E_creator, E_description})
        edit->setEnabled(FEditable);
    if (FEditable)
        E_language->setFocus();
}

void TF_binheader::Button1Click()
{
    storeField(E_language, Lang::LanguageField);
    storeField(E_creator, Lang::CreatorField);
    storeField(E_description, Lang::DescriptionField);
}

void TF_binheader::showField(QLineEdit* edit, Lang::HeaderField field)
{
    edit->setText(FHeader ? m_codePage.decode(Lang::ReadHeaderField(*FHeader, field)) : QString());
}

void TF_binheader::storeField(const QLineEdit* edit, Lang::HeaderField field)
{
    if (!FHeader)
        return;
    // An untouched field keeps its bytes, also those the code page cannot show.
    const std::string shown = Lang::ReadHeaderField(*FHeader, field);
    // Compares with the decoded form, since two different byte strings can look the same once
    // decoded. Stored bytes too long to leave room for the NUL are not kept but encoded again
    // under the limit.
    const bool untouched = edit->text() == m_codePage.decode(shown);
    Lang::WriteHeaderField(*FHeader, field,
                           untouched && shown.size() <= textBytes(field)
                               ? shown
                               : m_codePage.encodePrefix(edit->text(), textBytes(field)));
}
