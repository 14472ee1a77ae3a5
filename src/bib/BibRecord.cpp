/*
 * Holds the sixteen BibTeX entry types and the operations on a pair-based entry record. The type
 * table is built once from comma-separated template strings, and records are created from it.
 * Fields are found and set by names compared ignoring ASCII case. A value that fits no slot
 * becomes a text line whose delimiter is chosen so it reads back as the same value. Captions and
 * closing delimiters come from the record or the delimiter byte alone.
 */
#include "bib/BibRecord.h"

namespace {

std::array<TBibType, BibTypeCount> makeTypes()
{
    struct Row {
        const char *name;
        const char *caption;
        const char *fields; // slot order, separated by ','
    };
    const char *conference = "cite key,author,title,booktitle,year,editor,volume,number,series,pages,"
                             "address,month,organization,publisher,note,key,crossref";
    const char *thesis = "cite key,author,title,school,year,type,address,month,note,key,crossref";
    // Row order fixes the type indexes: STRING must stay at BibStringType (0) and PREAMBLE at
    // BibPreambleType (15).
    const Row rows[BibTypeCount] = {
        { "STRING", "String", "" }, // one nameless slot; the macro name fills it
        { "ARTICLE", "Article",
            "cite key,author,title,journal,year,volume,number,pages,month,note,key,crossref" },
        { "BOOK", "Book",
            "cite key,author,editor,title,publisher,year,volume,number,series,address,edition,month,note,"
            "key,crossref" },
        { "BOOKLET", "Booklet", "cite key,title,author,howpublished,address,month,year,note,key,crossref" },
        { "CONFERENCE", "Conference", conference },
        { "INBOOK", "InBook",
            "cite key,author,editor,title,chapter,pages,publisher,year,volume,number,series,type,address,"
            "edition,month,note,key,crossref" },
        { "INCOLLECTION", "InCollection",
            "cite key,author,title,booktitle,publisher,year,editor,volume,number,series,type,chapter,pages,"
            "address,edition,month,note,key,crossref" },
        { "INPROCEEDINGS", "InProceedings", conference },
        { "MANUAL", "Manual",
            "cite key,title,author,organization,address,edition,month,year,note,key,crossref" },
        { "MASTERSTHESIS", "MastersThesis", thesis },
        { "MISC", "Misc", "cite key,author,title,howpublished,month,year,note,key,crossref" },
        { "PHDTHESIS", "PhDThesis", thesis },
        { "PROCEEDINGS", "Proceedings",
            "cite key,title,year,editor,volume,number,series,publisher,organization,address,month,note,key,"
            "crossref" },
        { "TECHREPORT", "Techreport",
            "cite key,author,title,institution,year,type,number,series,address,month,note,key,crossref" },
        { "UNPUBLISHED", "Unpublished", "cite key,author,title,note,month,year,key,crossref" },
        { "PREAMBLE", "Preamble", "" }, // one nameless slot for the preamble's text
    };
    std::array<TBibType, BibTypeCount> types;
    for (int i = 0; i < BibTypeCount; ++i)
        types[i] = { QString::fromLatin1(rows[i].name), QString::fromLatin1(rows[i].caption),
            QString::fromLatin1(rows[i].fields).split(u',') };
    return types;
}

char16_t asciiUpper(char16_t c)
{
    // Only a to z change; every other character, accented letters included, compares as it is.
    return (c >= u'a' && c <= u'z') ? char16_t(c - 32) : c;
}

// Whether value would end a double-quoted field early: a double quote
// outside braces, for BibTeX and for our reader alike.
bool hasBareQuote(QStringView value)
{
    // A stray '}' drives the count below zero, and a quote there still counts as outside braces.
    // Example: a"b gives true, while {a"b} gives false.
    int braces = 0;
    for (QChar c : value) {
        if (c == u'{')
            ++braces;
        else if (c == u'}')
            --braces;
        else if (c == u'"' && braces <= 0)
            return true;
    }
    return false;
}

} // namespace

const std::array<TBibType, BibTypeCount> &BibTypes()
{
    // The table is built on first use, and a function-local static is initialized only once, even
    // with several threads.
    static const std::array<TBibType, BibTypeCount> types = makeTypes();
    return types;
}

bool BibSameText(QStringView a, QStringView b)
{
    // Different lengths never match. Otherwise each UTF-16 unit is compared after ASCII
    // upper-casing, so "Article" matches "ARTICLE" but "é" does not match "É".
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (asciiUpper(a[i].unicode()) != asciiUpper(b[i].unicode()))
            return false;
    return true;
}

int BibTypeIndex(QStringView name)
{
    const auto &types = BibTypes();
    for (int i = 0; i < BibTypeCount; ++i)
        if (BibSameText(name, types[i].Name))
            return i;
    return -1;
}

TBibEntryRecord NewEntryRecord(QStringView typeName)
{
    TBibEntryRecord record;
    const int type = BibTypeIndex(typeName);
    // An unknown type gives a record with no pairs, which TBibReader::finish drops.
    if (type < 0)
        return record;
    const QStringList &names = BibTypes()[type].Template;
    record.FieldCount = int(names.size());
    // Each value item keeps its default: empty text and '"' as delimiter.
    record.Fields.resize(2 * names.size());
    for (qsizetype i = 0; i < names.size(); ++i)
        record.Fields[2 * i].Text = names[i];
    return record;
}

int FieldIndexOf(const TBibEntryRecord &record, QStringView name)
{
    // Only the pairs are searched, not ExtraFields, and with two pairs of the same name the first
    // wins.
    for (int i = 0; i < record.FieldCount; ++i)
        if (BibSameText(record.Fields[2 * i].Text, name))
            return i;
    return -1;
}

QString ExtraFieldLine(QStringView name, char delimiter, QStringView value)
{
    QString line = name.toString() + QStringLiteral(" = ");
    // A bare value, such as a word, a number or a concatenation, is written without delimiters.
    if (delimiter == ' ') {
        line += value;
        return line;
    }
    // Any other delimiter, '{' and '(' included, becomes a double quote, or braces when a quote
    // stands outside braces. Example: url with '{' and value x gives url = "x".
    const char written = SafeDelimiter('"', value);
    line += QLatin1Char(written);
    line += value;
    line += QLatin1Char(ClosingDelimiter(written));
    return line;
}

char SafeDelimiter(char delimiter, QStringView value)
{
    return delimiter == '"' && hasBareQuote(value) ? '{' : delimiter;
}

void SetField(TBibEntryRecord &record, QStringView name, char delimiter, const QString &value)
{
    const int pair = FieldIndexOf(record, name);
    // A field with no slot is appended on each call, so setting the same extra name twice gives
    // two lines, while a slot is simply overwritten.
    if (pair < 0) {
        record.ExtraFields.append(ExtraFieldLine(name, delimiter, value));
        return;
    }
    TBibField &field = record.Fields[2 * pair + 1];
    field.Text = value;
    field.Delimiter = delimiter;
}

QString EntryCaption(const TBibEntryRecord &record)
{
    // A one-pair record is a string or a preamble: its caption is the macro name, or "Preamble"
    // when the pair is nameless.
    if (record.FieldCount == 1)
        return record.Fields[0].Text.isEmpty() ? QStringLiteral("Preamble") : record.Fields[0].Text;
    // Otherwise the caption is the first non-empty value of cite key and title, with names
    // compared ignoring case.
    for (const QStringView name : { QStringView(u"cite key"), QStringView(u"title") }) {
        const int pair = FieldIndexOf(record, name);
        if (pair >= 0 && !record.Fields[2 * pair + 1].Text.isEmpty())
            return record.Fields[2 * pair + 1].Text;
    }
    return QStringLiteral("?????");
}

char ClosingDelimiter(char delimiter)
{
    switch (delimiter) {
    case '(':
        return ')';
    case '{':
        return '}';
    case '[':
        return ']';
    // '"' and ' ' close with themselves.
    default:
        return delimiter;
    }
}
