#pragma once

#include <QDialog>
#include <QStringList>

class QCheckBox;
class QComboBox;
class QListWidget;
class QPushButton;
class SpellChecker;

// "Spelling Options": the dictionary language among the installed Hunspell
// dictionaries, what the parser passes over, and the user dictionary's
// words (which can be removed here).
class SpellOptionsDialog : public QDialog {
    Q_OBJECT
public:
    struct Choice {
        QString language;
        bool ignoreTags = false;
        bool ignoreAddresses = true;
    };

    SpellOptionsDialog(const QStringList &languages, const Choice &current, SpellChecker *checker,
        QWidget *parent = nullptr);

    Choice choice() const;

    QComboBox *ComboLanguage;
    QCheckBox *CheckIgnoreTags;
    QCheckBox *CheckIgnoreAddresses;
    QListWidget *ListUserWords;
    QPushButton *BtnRemoveWord;

private:
    SpellChecker *checker_;
};
