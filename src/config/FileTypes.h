#pragma once

#include <QList>
#include <QString>

// The file types Tavrel opens from the desktop, registered the XDG way: a
// shared-mime-info package for the two types without a standard name, a
// desktop entry, icons in the hicolor theme, and Tavrel as the default
// application in the user's mimeapps.list. Registering only sets our
// default and unregistering only takes it back; other programs' entries
// stay.
namespace FileTypes {

struct FileType {
    QString itemText; // the line of the "General" page's list
    QString extension; // ".tex"
    QString description;
    QString mimeType; // "text/x-tex"
    QString icon; // the hicolor icon name of the type
};

// .tex, .bib, .tvp and .tvm, in the list's order.
const QList<FileType> &all();

inline constexpr char DesktopFileName[] = "tavrel.desktop";

// Where the files go: the user's data and config folders ($XDG_DATA_HOME,
// $XDG_CONFIG_HOME with their defaults).
struct Folders {
    QString dataHome;
    QString configHome;
};
Folders userFolders();

// Whether our desktop entry is the default for the type in mimeapps.list.
bool isRegistered(const Folders &folders, const QString &mimeType);

// The mimeapps.list text with our desktop entry made the default for the
// types and everything else kept.
QByteArray withDefaults(const QByteArray &mimeApps, const QStringList &mimeTypes);

// The mimeapps.list text with our desktop entry taken out of the types'
// default lines; a line left without applications goes.
QByteArray withoutDefaults(const QByteArray &mimeApps, const QStringList &mimeTypes);

// The desktop entry that starts the program with the files.
QByteArray desktopEntry(const QString &program, const QStringList &mimeTypes);
// The shared-mime-info package of the project and macro types.
QByteArray mimePackage();

// Registers the types for the program (its absolute path), with the icons
// found in iconFolder (tavrel.png and one PNG per type icon): writes the
// files, makes us the default and runs update-mime-database and
// update-desktop-database where they are installed. Empty on success,
// else what failed.
QString registerTypes(const Folders &folders, const QList<FileType> &types, const QString &program,
    const QString &iconFolder);

// Takes our default for the types out of the user's mimeapps.list and
// runs the database tools as registering does. The MIME package of our
// own types stays: other programs may know files by it. A missing
// mimeapps.list is nothing to undo. Empty on success, else what failed.
QString unregisterTypes(const Folders &folders, const QList<FileType> &types);

} // namespace FileTypes
