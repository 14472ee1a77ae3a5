#pragma once

#include <QDialog>

class QLineEdit;

// "Define Shortcut": the name and description of a text shortcut. OK is
// refused while the name is empty, since a shortcut is inserted by name.
class TSCutDlg : public QDialog {
    Q_OBJECT
public:
    explicit TSCutDlg(QWidget *parent = nullptr);
    QLineEdit *EditName;
    QLineEdit *EditDesc;

protected:
    void showEvent(QShowEvent *event) override;
};
