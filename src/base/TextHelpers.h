#pragma once

#include <QString>
#include <QStringList>

class QIODevice;

// Small text functions that several parts of the program share.

// The text before the last "." of the whole name (a dot in a folder part
// counts too); empty when the name has no "." at all.
QString StripExtension(const QString &name);

// name + ext when there is no "." after the last path separator of name,
// otherwise name unchanged.
QString DefaultExtension(const QString &name, const QString &ext);

// The decimal number between the first and the last digit of text; 0 when
// there is none or a non-digit stands between them. A sign is dropped.
int DigitsToInt(const QString &text);

// The lines of text, split at CR LF, LF or CR; a line end at the very end
// starts no further line.
QStringList SplitLines(QStringView text);

// Whether the bytes of device, read in pieces from where it stands to its
// end, are valid UTF-8; the program's files are UTF-8 when they are, else
// Latin-1.
bool IsValidUtf8(QIODevice &device);
