// The About box.
#pragma once

#include <QDialog>

class QFrame;
class QLabel;
class QPushButton;

class TF_LangAbout : public QDialog
{
    Q_OBJECT

public:
    explicit TF_LangAbout(QWidget* parent);

    // Esc presses Ok as well: the box has a single answer.
    void reject() override;

    QLabel* Label1;
    QLabel* Label3;
    QFrame* Bevel1;
    QPushButton* Button1;
};
