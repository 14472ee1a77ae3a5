#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The text one start of the program hands to a running one, and how the
// running one reads it (inverse search from DVI and PDF viewers).
namespace ForwardedCommandLine {

// "Tavrel " followed by each argument in double quotes and a blank; a
// leading "-1" is not forwarded.
QString build(const QStringList &arguments);

// The arguments with every file (a plain argument, or the one after "-f")
// made absolute against the folder the program was started in: the running
// instance that may receive them has a folder of its own.
QStringList withAbsoluteFiles(const QStringList &arguments, const QString &currentFolder);

// A running instance takes a hand-over only while its main window's title
// is longer than "Tavrel XP" and starts with it (a maximised document adds
// its name); a bare "Tavrel XP" is not taken.
bool titleTakesHandOver(const QString &title);

// One step of reading a forwarded text, in the order the text gives them.
struct Step {
    enum Kind {
        OpenFile,
        SetFile,
        SetLine
    } kind;
    QString text; // the file for OpenFile and SetFile
    int line = -1; // for SetLine
};

struct Request {
    bool recognised = false; // the text starts with "Tavrel"
    QList<Step> steps;
    QString file; // the last "-f" file, empty if none
    int line = -1; // the last "-l" line, -1 if none
};

Request parse(const QString &text);

// Viewers name the file as TeX recorded it ("/x/./chapter.tex"); an open
// document is found under its clean name. The request with its files
// (the "-f" file and those to open) cleaned.
Request withCleanPaths(Request request);

} // namespace ForwardedCommandLine
