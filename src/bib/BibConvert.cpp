/*
 * Converts an entry record to another type and finds field values whose braces do not pair up.
 * ConvertEntry builds the target from its type template, moves fields across by name and asks the
 * callback about the rest. UnbalancedFields checks every slot value and every extra line with
 * BracesBalanced.
 */
#include "bib/BibConvert.h"

TBibEntryRecord ConvertEntry(const TBibEntryRecord &from, QStringView targetType, const TBibFieldChoice &choose)
{
    TBibEntryRecord converted = NewEntryRecord(targetType);
    QStringList targetFields;
    for (int i = 0; i < converted.FieldCount; ++i)
        targetFields.append(converted.Fields[2 * i].Text);
    for (int i = 0; i < from.FieldCount; ++i) {
        const QString &name = from.Fields[2 * i].Text;
        const TBibField &value = from.Fields[2 * i + 1];
        // Empty values are dropped without asking the callback.
        if (value.Text.isEmpty())
            continue;
        if (FieldIndexOf(converted, name) >= 0) {
            SetField(converted, name, value.Delimiter, value.Text);
            continue;
        }
        // Without a callback every unmatched field is dropped. A chosen name that has no slot ends
        // up as an extra line through SetField.
        const QString chosen = choose ? choose(name, targetFields) : QString();
        if (!chosen.isEmpty())
            SetField(converted, chosen, value.Delimiter, value.Text);
    }
    return converted;
}

bool BracesBalanced(QStringView value)
{
    int depth = 0;
    for (QChar c : value) {
        if (c == u'{') {
            ++depth;
        } else if (c == u'}') {
            if (--depth < 0)
                return false;
        }
    }
    return depth == 0;
}

QList<TBibBraceProblem> UnbalancedFields(const TBibEntryRecord &record, const QString &caption)
{
    QList<TBibBraceProblem> problems;
    for (int i = 0; i < record.FieldCount; ++i) {
        const QString &name = record.Fields[2 * i].Text;
        if (!BracesBalanced(record.Fields[2 * i + 1].Text))
            problems.append({ caption, record.FieldCount == 1 ? caption : name });
    }
    for (const QString &line : record.ExtraFields)
        if (!BracesBalanced(line))
            problems.append({ caption, line.section(u'=', 0, 0).trimmed() });
    return problems;
}
