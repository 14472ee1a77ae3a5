#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

class MyThes;

// The thesaurus: one MyThes index and data file pair, for one language.
class Thesaurus {
public:
    struct Meaning {
        QString definition; // "(noun)" and the like
        QStringList synonyms;
    };

    Thesaurus();
    ~Thesaurus();
    Thesaurus(const Thesaurus &) = delete;
    Thesaurus &operator=(const Thesaurus &) = delete;

    // "mythes" under every data folder.
    static QStringList thesaurusFolders();
    // Loads th_<language>_v2 (or th_<language>); false with the reason.
    bool load(const QString &language, QString *error, const QStringList &folders = thesaurusFolders());
    bool isLoaded() const { return thes_ != nullptr; }
    QString language() const { return language_; }

    // The meanings of the word; tried in lower case when it is not found
    // as written (a word at the start of a sentence).
    QList<Meaning> lookup(const QString &word) const;

private:
    QList<Meaning> lookupExact(const QString &word) const;

    std::unique_ptr<MyThes> thes_;
    QString language_;
    QString encoding_;
};
