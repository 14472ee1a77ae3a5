#pragma once

#include "base/Setting.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;

// The hint dialog: tells the user that an optional outside component is
// missing, links to where it can be had, and can be told never to appear
// again (through a boolean setting given by the caller).
class TfrmURLError : public QDialog {
    Q_OBJECT
public:
    explicit TfrmURLError(QWidget *parent = nullptr);

    void setHint(const QString &text, const QString &linkCaption, const QString &linkTarget,
        const Setting<bool> &suppressSetting);
    QString suppressSetting() const { return suppressSetting_.key; }

private:
    void OKBtnClick();

    QPlainTextEdit *Memo1;
    QLabel *Label1;
    QCheckBox *CheckBox1;
    QPushButton *OKBtn;
    Setting<bool> suppressSetting_ { QString(), false };
};
