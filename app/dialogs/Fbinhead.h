// The header dialog: shows the Language, Creator and Description fields of a
// language file header, read-only or editable.
#pragma once

#include "Lang.h"

#include <QDialog>

class CodePage;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

class TF_binheader : public QDialog
{
    Q_OBJECT

public:
    // The code page is held by reference and must outlive the dialog.
    TF_binheader(const CodePage& codePage, QWidget* parent);

    void FormShow();
    void Button1Click();

    QTabWidget* PageControl1;
    QWidget* TabSheet1;
    QLabel* Label1;
    QLineEdit* E_language;
    QLabel* Label2;
    QLineEdit* E_creator;
    QLabel* Label3;
    QLineEdit* E_description;
    QPushButton* Button1;
    QPushButton* Button2;

    // Not owned. Ok writes through it, so it must stay alive while the dialog is open; when null,
    // the fields show empty and Ok stores nothing.
    Lang::LangFileHeader* FHeader = nullptr;
    // Read when the dialog is shown; a later change does not reach the edits until FormShow() runs
    // again.
    bool FEditable = false;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QLineEdit* addField(const QString& caption, Lang::HeaderField field, int top, int width,
                        QLabel*& label);
    void makeRoomForLabels();
    void showField(QLineEdit* edit, Lang::HeaderField field);
    void storeField(const QLineEdit* edit, Lang::HeaderField field);

    const CodePage& m_codePage;
};
