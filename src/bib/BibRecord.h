#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <array>

// The entry types of a BibTeX database and the record of one entry, as the
// BIB window keeps them below its type nodes. Nothing here knows a widget.

// One field name or value of an entry record. In a value item the byte is
// the value's delimiter: '"', '{', '(' or ' ' for a bare word or number.
// In a name item it is always '"' and has no use.
struct TBibField {
    QString Text;
    char Delimiter = '"';

    bool operator==(const TBibField &) const = default;
};

// The BIB part of an entry record. Fields holds FieldCount pairs (never more
// than 26): item 2*i is the name of pair i, item 2*i+1 its value.
// ExtraFields are complete field lines for fields the type's template has no
// slot for (abstract, url, ...).
struct TBibEntryRecord {
    QList<TBibField> Fields;
    int FieldCount = 0;
    QStringList ExtraFields;

    bool operator==(const TBibEntryRecord &) const = default;
};

// One of the sixteen entry types: the name written to the file (and
// recognised ignoring case), the caption of its type node and the field
// names of its template in slot order.
struct TBibType {
    QString Name;
    QString Caption;
    QStringList Template;
};

inline constexpr int BibTypeCount = 16;
inline constexpr int BibStringType = 0;
inline constexpr int BibPreambleType = 15;
inline constexpr int BibMaxPairs = 26;

// The sixteen types in the order of the BIB window's type nodes, which is
// also the order the writer writes them in.
const std::array<TBibType, BibTypeCount> &BibTypes();

// Index of the type called name (ignoring case), or -1 for any other name.
int BibTypeIndex(QStringView name);

// Field and type names compare ignoring the case of the ASCII letters only,
// as BibTeX itself does.
bool BibSameText(QStringView a, QStringView b);

// A new record from the template of the type (ignoring case): every name
// filled in, every value empty, every byte '"'. Any other type name gives a
// record with no pairs.
TBibEntryRecord NewEntryRecord(QStringView typeName);

// Sets the value and delimiter of the first pair called name (ignoring
// case); without such a pair, appends the field as a line to ExtraFields.
void SetField(TBibEntryRecord &record, QStringView name, char delimiter, const QString &value);

// The ExtraFields line for a field: the value in double quotes, unless
// quotes would not read back as the same value: a bare word or a
// concatenation stays as it is, a value with a double quote outside braces
// goes in braces.
QString ExtraFieldLine(QStringView name, char delimiter, QStringView value);

// The delimiter a value is written with: braces instead of double quotes
// when a double quote outside braces (typed into a form) would end the
// value early and break the file.
char SafeDelimiter(char delimiter, QStringView value);

// Index of the first pair called name (ignoring case), or -1.
int FieldIndexOf(const TBibEntryRecord &record, QStringView name);

// The caption of an entry node: a string's name, "Preamble", the cite key,
// the title, or "?????".
QString EntryCaption(const TBibEntryRecord &record);

// The delimiter that closes a value opened with delimiter.
char ClosingDelimiter(char delimiter);
