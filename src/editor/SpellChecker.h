#pragma once

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <memory>

class Hunspell;

// The spelling checker: one Hunspell dictionary, the user's own words and
// the words ignored for this run. Words go to Hunspell in the encoding its
// dictionary declares; what it answered is kept, since a text repeats its
// words. Lives as long as the main window.
class SpellChecker {
public:
    SpellChecker();
    ~SpellChecker();
    SpellChecker(const SpellChecker &) = delete;
    SpellChecker &operator=(const SpellChecker &) = delete;

    // Where Hunspell dictionaries are looked for: "hunspell" under every
    // data folder ($XDG_DATA_HOME, /usr/local/share, /usr/share).
    static QStringList dictionaryFolders();
    // The languages ("en_US") that have both an .aff and a .dic file there.
    static QStringList installedLanguages(const QStringList &folders = dictionaryFolders());
    // The locale's language when it is installed (en_GB, else any en_*),
    // else en_US, else the first installed; empty when there is none.
    static QString defaultLanguage(const QStringList &installed, const QString &localeName);

    // Loads the language's dictionary; on failure the checker has none and
    // error says why.
    bool load(const QString &language, QString *error, const QStringList &folders = dictionaryFolders());
    bool isLoaded() const { return hunspell_ != nullptr; }
    void unload();
    QString language() const { return language_; }

    // Whether the word is spelt right: in the dictionary, the user's
    // words or the ignored ones. TeX accents are read as letters. Without a
    // dictionary every word is right, so nothing is marked.
    bool isCorrect(const QString &word);
    QStringList suggestions(const QString &word);

    // "Ignore all": for the rest of this run.
    void ignoreAll(const QString &word);
    // The user dictionary: one word a line, UTF-8. Read at once; a missing
    // file is an empty dictionary.
    void setUserDictionary(const QString &path);
    QString userDictionary() const { return userPath_; }
    QStringList userWords() const;
    // Adds the word to the user dictionary file; false with the reason
    // when the file cannot be written (the word still counts for this run).
    bool addToUserDictionary(const QString &word, QString *error);
    // Rewrites the user dictionary without the word.
    bool removeFromUserDictionary(const QString &word, QString *error);

    // Counts up whenever an answer may have changed (another dictionary, a
    // word added or ignored): live marks are redone then.
    quint64 generation() const { return generation_; }

private:
    bool spell(const QString &word) const;
    QByteArray encode(const QString &word, bool *ok) const;
    QString decode(const std::string &bytes) const;
    bool writeUserWords(QString *error) const;
    void changed();

    std::unique_ptr<Hunspell> hunspell_;
    QString language_;
    QString encoding_;
    QString userPath_;
    QStringList userOrder_; // the file's order
    QSet<QString> userWords_;
    QSet<QString> ignored_;
    QHash<QString, bool> answers_;
    quint64 generation_ = 0;
};
