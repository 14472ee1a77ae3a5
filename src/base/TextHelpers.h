#pragma once

#include <QString>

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
