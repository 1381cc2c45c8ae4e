/*
 * Places a title, a version, a line and an Ok button at fixed positions, and ends with the
 * accepted result whether Ok, Esc or the window's close button is used.
 */
#include "LangAbout.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>

TF_LangAbout::TF_LangAbout(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(tr("About"));
    setFixedSize(296, 176);

    Label1 = new QLabel(tr("Nolvane Language Utility"), this);
    Label1->move(32, 24);
    QFont titleFont = Label1->font();
    titleFont.setPointSize(14);
    Label1->setFont(titleFont);
    Label1->setStyleSheet(QStringLiteral("color: blue"));
    // No layout manages the label, so it has to be resized by hand after the larger font is set.
    Label1->adjustSize();

    Label3 = new QLabel(tr("Version %1").arg(QStringLiteral(LGB_VERSION)), this);
    Label3->move(32, 56);
    Label3->adjustSize();

    Bevel1 = new QFrame(this);
    Bevel1->setFrameShape(QFrame::HLine);
    Bevel1->setFrameShadow(QFrame::Sunken);
    Bevel1->setGeometry(32, 136, 249, 2);

    Button1 = new QPushButton(tr("Ok"), this);
    Button1->setGeometry(120, 146, 75, 22);
    Button1->setDefault(true);
    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
}

void TF_LangAbout::reject()
{
    accept();
}
