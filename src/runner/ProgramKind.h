#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringList>

// Tells windowed programs (viewers, which are started and not waited for)
// from console tools (whose output is captured). A program counts as
// windowed when its ELF binary links a display or GUI library directly;
// scripts and everything else are console tools.

// The DT_NEEDED entries of an ELF image (32 or 64 bit, either byte order),
// in file order; empty for anything that is not a well-formed ELF file
// with a dynamic section. Never reads outside the image.
QStringList ElfNeededLibraries(QByteArrayView image);

// Whether a library name is one a windowed program links: libX11, libxcb,
// libwayland-client, libgtk*, libQt*Gui.
bool IsDisplayLibrary(const QString &soname);

// Whether the program file (symbolic links followed) is a windowed program.
// False for a missing file.
bool IsWindowedProgram(const QString &programFile);
