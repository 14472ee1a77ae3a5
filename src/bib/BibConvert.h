#pragma once

#include "bib/BibRecord.h"

#include <QString>
#include <QStringList>

#include <functional>

// Changing an entry's type: the fields the target type has a slot for move
// across by name; each other field is put where the user says, or dropped.
// Fields outside the slots (ExtraFields) stay behind.

// Asked once per field the target has no slot for, with the field's name
// and the target's field names; answers the chosen name, or an empty text
// to drop the field.
using TBibFieldChoice = std::function<QString(const QString &field, const QStringList &targetFields)>;

TBibEntryRecord ConvertEntry(const TBibEntryRecord &from, QStringView targetType, const TBibFieldChoice &choose);

// A field of an entry whose braces do not pair up: BibTeX reads such a
// value past its end.
struct TBibBraceProblem {
    QString Caption; // of the entry
    QString Field;
};

// Whether the value's braces pair up (never closing one that was not
// opened, and closing all that were).
bool BracesBalanced(QStringView value);
// The fields of the record whose values are unbalanced; the preamble's and
// a string's value are named by the entry's caption.
QList<TBibBraceProblem> UnbalancedFields(const TBibEntryRecord &record, const QString &caption);
