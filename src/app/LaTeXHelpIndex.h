#pragma once

#include <QList>
#include <QPair>
#include <QString>

// The command index of the LaTeX2e reference manual (latex2e.html, made by
// texinfo): which anchor of the manual describes a command. It is read from
// the manual's own index, so it follows whichever edition is installed.
class LaTeXHelpIndex {
public:
    // Reads the index entries ("\section" -> "index-_005csection") of the
    // manual's HTML; the first entry of a command wins.
    static LaTeXHelpIndex parse(const QString &html);

    // The anchor for a command: its own entry, else the first entry (in
    // character order) that begins with it; empty when there is none.
    QString anchorFor(const QString &command) const;
    bool isEmpty() const { return entries_.isEmpty(); }
    qsizetype size() const { return entries_.size(); }

private:
    QList<QPair<QString, QString>> entries_; // sorted by command
};
