#pragma once

#include "app/ErrorReport.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

// The dialog of the unhandled-error report.
class TfrmExtendedError : public QDialog {
    Q_OBJECT
public:
    TfrmExtendedError(const QString &message, const QString &fileLine, QWidget *parent = nullptr);

    // Shows the dialog modally and returns the user's choice.
    ErrorReport::Choice ask();

private:
    void btnCopyClipClick();

    QLabel *labelError;
    QPushButton *btnIgnore;
    QPushButton *btnRestart;
    QPushButton *btnExit;
    QPushButton *btnCopyClip;
    QLineEdit *editLog;
};
