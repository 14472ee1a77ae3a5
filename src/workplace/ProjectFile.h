#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// The text of a project file (.tvp): the caption on line 1, then a walk
// through a tree in which a path adds a file below the cursor and "***"
// moves the cursor up; written flat, read with either line end.
namespace ProjectFile {

// How deep files may nest below their project. Real projects keep to a few
// levels; a chain deeper than this is a damaged or made-up file, and would
// overflow the stack of the tree view's recursive layout once expanded.
inline constexpr int maxDepth = 64;

struct Step {
    bool up = false; // "***"
    QString path; // a file, without its main-file mark
    bool main = false; // the line ended with "@"
    qsizetype line = 0; // 1-based, for messages
};

struct Contents {
    bool legacy = false; // line 1 is "[Project]": read with readLegacy
    QString caption;
    QList<Step> steps;
    // The first line that cannot be a file name (control characters, as in
    // a damaged or binary file); such lines are left out.
    QString error;
};

struct Member {
    QString path;
    bool main = false;
};

// The text as UTF-8 when it is valid UTF-8, else Latin-1. Empty lines are
// skipped: no path is empty.
Contents parse(const QByteArray &bytes);
// Caption, one line per member (main file marked "@") each followed by
// "***", and a last "***"; CR LF line ends, UTF-8.
QByteArray write(const QString &caption, const QList<Member> &members);

// The older sectioned form: [MainFile] FileNumber and [ProjectFiles]
// File1, File2, ... up to the first missing or empty one.
struct Legacy {
    QStringList files;
    int mainNumber = -1; // FileNumber, -1 when there is none
    QString mainPath; // the file FileNumber names, if any
};
// False with the first fault when a line cannot be read; the files of the
// readable lines are in legacy all the same.
bool parseLegacy(const QByteArray &bytes, Legacy &legacy, QString &error);

} // namespace ProjectFile
