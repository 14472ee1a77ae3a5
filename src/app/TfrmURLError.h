#pragma once

#include <QDialog>

class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;

// The hint dialog: tells the user that an optional outside component is
// missing, links to where it can be had, and can be told never to appear
// again (through a boolean setting named by the caller).
class TfrmURLError : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmURLError(QWidget *parent = nullptr);

    void setHint(const QString &text, const QString &linkCaption, const QString &linkTarget,
                 const QString &suppressSetting);
    QString suppressSetting() const { return suppressSetting_; }

private:
    void OKBtnClick();

    QPlainTextEdit *Memo1;
    QLabel *Label1;
    QCheckBox *CheckBox1;
    QPushButton *OKBtn;
    QString suppressSetting_;
};
