#pragma once

#include "editor/SpellParser.h"

#include <QHash>
#include <QString>
#include <QStringList>

class SpellChecker;

// What an interactive check does to the text besides reading it: show the
// word in question and put the user's choice in its place.
class SpellTarget {
public:
    virtual ~SpellTarget() = default;
    virtual void showWord(int start, int length) = 0;
    virtual void replaceWord(int start, int length, const QString &text) = 0;
};

// One interactive check, from the caret to the end of the text: walks the
// words with the TeX parser, stops at each one the checker does not know,
// and carries out the user's answer. Words chosen for "Change all" are
// changed as the walk reaches them, without stopping.
class SpellCheckRun {
public:
    SpellCheckRun(const SpellText &text, SpellTarget &target, SpellChecker &checker, int caret,
        SpellParserOptions options = {});

    // Goes on to the next unknown word and shows it; false at the end.
    bool next();
    // The unknown word the walk stands at.
    const SpellWord &word() const { return word_; }
    QStringList suggestions() const;

    // The answers; each goes on to the next unknown word (false at the end).
    bool ignore();
    bool ignoreAll();
    bool change(const QString &replacement);
    bool changeAll(const QString &replacement);
    // Adds the word to the user dictionary; error tells why it could not be
    // written (the word is still known for this run).
    bool add(QString *error);

    // The words walked so far, unknown ones and addresses included.
    int wordsChecked() const { return checked_; }
    int wordsChanged() const { return changed_; }

private:
    void replace(const QString &replacement);

    SpellTarget &target_;
    SpellChecker &checker_;
    TMySpellParser parser_;
    SpellWord word_;
    QHash<QString, QString> changeAll_;
    int checked_ = 0;
    int changed_ = 0;
};
