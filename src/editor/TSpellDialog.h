#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class SpellCheckRun;

// The interactive spelling check's dialog: shows the unknown word with the
// checker's suggestions and carries out Ignore, Ignore all, Change, Change
// all and Add on the run until its end or Cancel.
class TSpellDialog : public QDialog {
    Q_OBJECT
public:
    explicit TSpellDialog(SpellCheckRun &run, QWidget *parent = nullptr);

    // Goes to the first unknown word; false when there is none (the check
    // is then complete without the dialog).
    bool start();
    // Cancel ended the check before its end.
    bool cancelled() const { return cancelled_; }
    // The message at the end of a check that was not cancelled.
    static QString endMessage(const SpellCheckRun &run);

    QLineEdit *EditWord;
    QLineEdit *EditChangeTo;
    QListWidget *ListSuggestions;
    QLabel *LabelCount;
    QPushButton *BtnIgnore;
    QPushButton *BtnIgnoreAll;
    QPushButton *BtnChange;
    QPushButton *BtnChangeAll;
    QPushButton *BtnAdd;
    QPushButton *BtnCancel;

protected:
    void reject() override;

private:
    // Shows the run's word, or closes the dialog when the run has ended.
    void follow(bool more);
    void showWord();

    SpellCheckRun &run_;
    bool cancelled_ = false;
};
