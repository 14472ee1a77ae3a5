#pragma once

#include "editor/Thesaurus.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

// "Thesaurus Lookup:": the meanings of a word with their synonyms; the
// synonym chosen (or any text typed) replaces the word.
class TThesaurusDialog : public QDialog {
    Q_OBJECT
public:
    explicit TThesaurusDialog(const Thesaurus &thesaurus, QWidget *parent = nullptr);

    // Shows the word's meanings.
    void lookUp(const QString &word);
    // What is to replace the word (empty: nothing).
    QString replacement() const;
    // A synonym entry without its note ("glad (similar term)" -> "glad").
    static QString synonymWord(const QString &entry);

    QLineEdit *EditLookup;
    QListWidget *ListMeanings;
    QListWidget *ListSynonyms;
    QLineEdit *EditReplace;
    QLabel *LabelNotFound;
    QPushButton *BtnLookup;
    QPushButton *BtnReplace;

private:
    void showSynonyms(int meaning);

    const Thesaurus &thesaurus_;
    QList<Thesaurus::Meaning> meanings_;
};
