// Changing an entry's type by a drop, and the brace check before a save.
#include "bib/BibConvert.h"
#include "BibTestHelpers.h"

namespace {

// Builds an ARTICLE record with quoted, braced and bare (blank-delimited) values, including fields
// that a book entry has no slot for.
TBibEntryRecord article()
{
    TBibEntryRecord record = NewEntryRecord(u"ARTICLE");
    SetField(record, u"cite key", '"', QStringLiteral("knuth84"));
    SetField(record, u"author", '"', QStringLiteral("Knuth"));
    SetField(record, u"title", '{', QStringLiteral("The {\\TeX}book"));
    SetField(record, u"journal", '"', QStringLiteral("TUGboat"));
    SetField(record, u"year", ' ', QStringLiteral("1984"));
    SetField(record, u"pages", '{', QStringLiteral("1--10"));
    SetField(record, u"abstract", '{', QStringLiteral("x"));
    return record;
}

TEST(BibConvert, ArticleOntoBookAsksForEachFieldBookLacksInSlotOrder)
{
    QStringList asked;
    QStringList offered;
    // The callback gets each field that the target type lacks, plus the target's field list. It
    // returns the name of the slot that should take the value, or an empty string to drop it.
    const TBibEntryRecord book = ConvertEntry(article(), u"BOOK", [&](const QString &field, const QStringList &fields) {
        asked.append(field);
        offered = fields;
        // The journal becomes the series; the pages are dropped.
        return field == QLatin1String("journal") ? QStringLiteral("series") : QString();
    });
    // Only journal and pages are asked about, in the article's slot order; abstract is never
    // offered.
    EXPECT_EQ(asked, (QStringList { QStringLiteral("journal"), QStringLiteral("pages") }));
    EXPECT_EQ(offered, BibTypes()[2].Template);
    const auto value = [&book](const char *name) {
        const int pair = FieldIndexOf(book, QString::fromLatin1(name));
        return pair < 0 ? TBibField { QStringLiteral("<none>"), 0 } : book.Fields[2 * pair + 1];
    };
    EXPECT_EQ(value("cite key").Text, QStringLiteral("knuth84"));
    EXPECT_EQ(value("author"), (TBibField { QStringLiteral("Knuth"), '"' }));
    EXPECT_EQ(value("title"), (TBibField { QStringLiteral("The {\\TeX}book"), '{' }));
    EXPECT_EQ(value("year"), (TBibField { QStringLiteral("1984"), ' ' }));
    // A moved value keeps its text and its quote delimiter under the new name.
    EXPECT_EQ(value("series"), (TBibField { QStringLiteral("TUGboat"), '"' }));
    EXPECT_EQ(book.FieldCount, 15);
    // Fields outside the slots stay with the entry that was dragged.
    EXPECT_TRUE(book.ExtraFields.isEmpty());
}

TEST(BibConvert, AFieldPutWhereTheTargetHasNoSlotBecomesAnExtraLine)
{
    const TBibEntryRecord misc = ConvertEntry(article(), u"misc", [](const QString &field, const QStringList &) {
        return field == QLatin1String("journal") ? QStringLiteral("series") : QString();
    });
    // misc has no series slot, so the value is kept as an extra line written as name = delimited
    // value.
    EXPECT_EQ(misc.ExtraFields, QStringList { QStringLiteral("series = \"TUGboat\"") });
}

TEST(BibConvert, BracesBalance)
{
    struct Case {
        const char *value;
        bool balanced;
    };
    // Equal numbers of braces are not enough: "}{" fails because a closing brace comes before any
    // opening one, and "{{}" because one stays open.
    const Case cases[] = {
        { "", true },
        { "A {B} C", true },
        { "{{nested} and {more}}", true },
        { "open {", false },
        { "close } then {open", false },
        { "}{", false },
        { "{{}", false },
    };
    for (const Case &c : cases)
        EXPECT_EQ(BracesBalanced(QString::fromLatin1(c.value)), c.balanced) << c.value;
}

TEST(BibConvert, UnbalancedFieldsNameTheEntryAndTheField)
{
    TBibEntryRecord record = article();
    // Drops the closing brace of the inner group in the title slot.
    SetField(record, u"title", '{', QStringLiteral("The {\\TeX book"));
    // Extra lines are checked too. Problems come slot fields first, then extra lines, each
    // carrying the caption that was passed in.
    record.ExtraFields.append(QStringLiteral("note = {x}}"));
    const QList<TBibBraceProblem> problems = UnbalancedFields(record, QStringLiteral("knuth84"));
    ASSERT_EQ(problems.size(), 2);
    EXPECT_EQ(problems[0].Caption, QStringLiteral("knuth84"));
    EXPECT_EQ(problems[0].Field, QStringLiteral("title"));
    EXPECT_EQ(problems[1].Field, QStringLiteral("note"));
    EXPECT_TRUE(UnbalancedFields(article(), QStringLiteral("knuth84")).isEmpty());
}

} // namespace
