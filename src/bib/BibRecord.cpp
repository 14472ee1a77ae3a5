#include "BibRecord.h"

namespace {

QStringList templateOf(std::initializer_list<QString> names)
{
    return QStringList(names);
}

std::array<TBibType, BibTypeCount> makeTypes()
{
    // Names are literals, so copying them into every new record costs no
    // allocation.
    const QStringList conference = templateOf(
        {QStringLiteral("cite key"), QStringLiteral("author"), QStringLiteral("title"),
         QStringLiteral("booktitle"), QStringLiteral("year"), QStringLiteral("editor"),
         QStringLiteral("volume"), QStringLiteral("number"), QStringLiteral("series"),
         QStringLiteral("pages"), QStringLiteral("address"), QStringLiteral("month"),
         QStringLiteral("organization"), QStringLiteral("publisher"), QStringLiteral("note"),
         QStringLiteral("key"), QStringLiteral("crossref")});
    const QStringList thesis = templateOf(
        {QStringLiteral("cite key"), QStringLiteral("author"), QStringLiteral("title"),
         QStringLiteral("school"), QStringLiteral("year"), QStringLiteral("type"),
         QStringLiteral("address"), QStringLiteral("month"), QStringLiteral("note"),
         QStringLiteral("key"), QStringLiteral("crossref")});
    const QStringList nameless = templateOf({QString()});

    return {{
        {QStringLiteral("STRING"), QStringLiteral("String"), nameless},
        {QStringLiteral("ARTICLE"), QStringLiteral("Article"),
         templateOf({QStringLiteral("cite key"), QStringLiteral("author"), QStringLiteral("title"),
                     QStringLiteral("journal"), QStringLiteral("year"), QStringLiteral("volume"),
                     QStringLiteral("number"), QStringLiteral("pages"), QStringLiteral("month"),
                     QStringLiteral("note"), QStringLiteral("key"), QStringLiteral("crossref")})},
        {QStringLiteral("BOOK"), QStringLiteral("Book"),
         templateOf({QStringLiteral("cite key"), QStringLiteral("author"), QStringLiteral("editor"),
                     QStringLiteral("title"), QStringLiteral("publisher"), QStringLiteral("year"),
                     QStringLiteral("volume"), QStringLiteral("number"), QStringLiteral("series"),
                     QStringLiteral("address"), QStringLiteral("edition"), QStringLiteral("month"),
                     QStringLiteral("note"), QStringLiteral("key"), QStringLiteral("crossref")})},
        {QStringLiteral("BOOKLET"), QStringLiteral("Booklet"),
         templateOf({QStringLiteral("cite key"), QStringLiteral("title"), QStringLiteral("author"),
                     QStringLiteral("howpublished"), QStringLiteral("address"), QStringLiteral("month"),
                     QStringLiteral("year"), QStringLiteral("note"), QStringLiteral("key"),
                     QStringLiteral("crossref")})},
        {QStringLiteral("CONFERENCE"), QStringLiteral("Conference"), conference},
        {QStringLiteral("INBOOK"), QStringLiteral("InBook"),
         templateOf({QStringLiteral("cite key"), QStringLiteral("author"), QStringLiteral("editor"),
                     QStringLiteral("title"), QStringLiteral("chapter"), QStringLiteral("pages"),
                     QStringLiteral("publisher"), QStringLiteral("year"), QStringLiteral("volume"),
                     QStringLiteral("number"), QStringLiteral("series"), QStringLiteral("type"),
                     QStringLiteral("address"), QStringLiteral("edition"), QStringLiteral("month"),
                     QStringLiteral("note"), QStringLiteral("key"), QStringLiteral("crossref")})},
        {QStringLiteral("INCOLLECTION"), QStringLiteral("InCollection"),
         templateOf({QStringLiteral("cite key"), QStringLiteral("author"), QStringLiteral("title"),
                     QStringLiteral("booktitle"), QStringLiteral("publisher"), QStringLiteral("year"),
                     QStringLiteral("editor"), QStringLiteral("volume"), QStringLiteral("number"),
                     QStringLiteral("series"), QStringLiteral("type"), QStringLiteral("chapter"),
                     QStringLiteral("pages"), QStringLiteral("address"), QStringLiteral("edition"),
                     QStringLiteral("month"), QStringLiteral("note"), QStringLiteral("key"),
                     QStringLiteral("crossref")})},
        {QStringLiteral("INPROCEEDINGS"), QStringLiteral("InProceedings"), conference},
        {QStringLiteral("MANUAL"), QStringLiteral("Manual"),
         templateOf({QStringLiteral("cite key"), QStringLiteral("title"), QStringLiteral("author"),
                     QStringLiteral("organization"), QStringLiteral("address"), QStringLiteral("edition"),
                     QStringLiteral("month"), QStringLiteral("year"), QStringLiteral("note"),
                     QStringLiteral("key"), QStringLiteral("crossref")})},
        {QStringLiteral("MASTERSTHESIS"), QStringLiteral("MastersThesis"), thesis},
        {QStringLiteral("MISC"), QStringLiteral("Misc"),
         templateOf({QStringLiteral("cite key"), QStringLiteral("author"), QStringLiteral("title"),
                     QStringLiteral("howpublished"), QStringLiteral("month"), QStringLiteral("year"),
                     QStringLiteral("note"), QStringLiteral("key"), QStringLiteral("crossref")})},
        {QStringLiteral("PHDTHESIS"), QStringLiteral("PhDThesis"), thesis},
        {QStringLiteral("PROCEEDINGS"), QStringLiteral("Proceedings"),
         templateOf({QStringLiteral("cite key"), QStringLiteral("title"), QStringLiteral("year"),
                     QStringLiteral("editor"), QStringLiteral("volume"), QStringLiteral("number"),
                     QStringLiteral("series"), QStringLiteral("publisher"), QStringLiteral("organization"),
                     QStringLiteral("address"), QStringLiteral("month"), QStringLiteral("note"),
                     QStringLiteral("key"), QStringLiteral("crossref")})},
        {QStringLiteral("TECHREPORT"), QStringLiteral("Techreport"),
         templateOf({QStringLiteral("cite key"), QStringLiteral("author"), QStringLiteral("title"),
                     QStringLiteral("institution"), QStringLiteral("year"), QStringLiteral("type"),
                     QStringLiteral("number"), QStringLiteral("series"), QStringLiteral("address"),
                     QStringLiteral("month"), QStringLiteral("note"), QStringLiteral("key"),
                     QStringLiteral("crossref")})},
        {QStringLiteral("UNPUBLISHED"), QStringLiteral("Unpublished"),
         templateOf({QStringLiteral("cite key"), QStringLiteral("author"), QStringLiteral("title"),
                     QStringLiteral("note"), QStringLiteral("month"), QStringLiteral("year"),
                     QStringLiteral("key"), QStringLiteral("crossref")})},
        {QStringLiteral("PREAMBLE"), QStringLiteral("Preamble"), nameless},
    }};
}

char16_t asciiUpper(char16_t c)
{
    return (c >= u'a' && c <= u'z') ? char16_t(c - 32) : c;
}

// Whether value would end a double-quoted field early: a double quote
// outside braces.
bool hasBareQuote(QStringView value)
{
    int depth = 0;
    for (QChar c : value) {
        if (c == u'{')
            ++depth;
        else if (c == u'}')
            --depth;
        else if (c == u'"' && depth <= 0)
            return true;
    }
    return false;
}

} // namespace

const std::array<TBibType, BibTypeCount> &BibTypes()
{
    static const std::array<TBibType, BibTypeCount> types = makeTypes();
    return types;
}

bool BibSameText(QStringView a, QStringView b)
{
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
    if (type < 0)
        return record;
    const QStringList &names = BibTypes()[type].Template;
    record.FieldCount = int(names.size());
    record.Fields.resize(2 * names.size());
    for (qsizetype i = 0; i < names.size(); ++i)
        record.Fields[2 * i].Text = names[i];
    return record;
}

int FieldIndexOf(const TBibEntryRecord &record, QStringView name)
{
    for (int i = 0; i < record.FieldCount; ++i)
        if (BibSameText(record.Fields[2 * i].Text, name))
            return i;
    return -1;
}

QString ExtraFieldLine(QStringView name, char delimiter, QStringView value)
{
    QString line = name.toString() + QStringLiteral(" = ");
    if (delimiter == ' ') {
        line += value;
        return line;
    }
    const bool quoted = !hasBareQuote(value);
    line += QLatin1Char(quoted ? '"' : delimiter);
    line += value;
    line += QLatin1Char(quoted ? '"' : ClosingDelimiter(delimiter));
    return line;
}

void SetField(TBibEntryRecord &record, QStringView name, char delimiter, const QString &value)
{
    const int pair = FieldIndexOf(record, name);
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
    if (record.FieldCount == 1)
        return record.Fields[0].Text.isEmpty() ? QStringLiteral("Preamble") : record.Fields[0].Text;
    for (const QStringView name : {QStringView(u"cite key"), QStringView(u"title")}) {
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
    default:
        return delimiter;
    }
}
