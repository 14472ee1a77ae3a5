#pragma once

#include "editor/FindReplace.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QPushButton;
class QRadioButton;

// The find and replace dialog: modeless, above the other windows, made
// once and kept with its texts, options and histories for the whole run.
// It only collects what to do; its three action buttons ask the owner
// (searchRequested and the others), which runs FindReplace.
class TReplaceDlg : public QDialog {
    Q_OBJECT
public:
    explicit TReplaceDlg(QWidget *parent = nullptr);

    QString findText() const;
    QString replaceText() const;
    // Puts the text into the Find box, selected and with the focus.
    void setFindText(const QString &text);
    FindOptions options() const;

    // Each box's text becomes the first entry of its history, once
    // whatever its case.
    void UpdateCombos();
    void setReplaceBoxEnabled(bool enabled);
    void setReplaceButtonsEnabled(bool enabled);

    bool optionsShown() const;
    // The "..." button: shows or hides the option groups.
    void Button5Click();

    // Shows the dialog centred on the screen the first time, where the
    // user left it afterwards.
    void showDialog();

Q_SIGNALS:
    void searchRequested();
    void replaceRequested();
    void replaceAllRequested();
    void findTextChanged(const QString &text);

private:
    QComboBox *Find;
    QComboBox *Replace;
    QCheckBox *CheckCase;
    QCheckBox *CheckWords;
    QCheckBox *CheckRegex;
    QRadioButton *radioForward;
    QRadioButton *radioBackward;
    QRadioButton *radioGlobal;
    QRadioButton *radioSelectedText;
    QRadioButton *radioCursor;
    QRadioButton *radioEntireScope;
    QPushButton *Button1;
    QPushButton *Button2;
    QPushButton *Button3;
    QPushButton *Button4;
    QPushButton *Button5;
    QList<QGroupBox *> optionGroups_;
    bool placed_ = false;
};
