// Entry types, new records, SetField and captions.
#include "BibTestHelpers.h"

namespace {

TEST(BibRecord, NewRecordsFollowTheTypeTemplates)
{
    struct Case {
        const char *typeName;
        int pairs;
    };
    const Case cases[] = {
        { "STRING", 1 },
        { "article", 12 },
        { "Book", 15 },
        { "BOOKLET", 10 },
        { "conference", 17 },
        { "INBOOK", 18 },
        { "InCollection", 19 },
        { "inproceedings", 17 },
        { "MANUAL", 11 },
        { "mastersthesis", 11 },
        { "MISC", 9 },
        { "PhdThesis", 11 },
        { "PROCEEDINGS", 14 },
        { "techreport", 13 },
        { "UNPUBLISHED", 8 },
        { "preamble", 1 },
        { "online", 0 },
        { "", 0 },
        { "articles", 0 },
    };
    for (const Case &c : cases) {
        const TBibEntryRecord record = NewEntryRecord(QString::fromLatin1(c.typeName));
        EXPECT_EQ(record.FieldCount, c.pairs) << c.typeName;
        ASSERT_EQ(record.Fields.size(), 2 * c.pairs) << c.typeName;
        for (int i = 0; i < c.pairs; ++i) {
            EXPECT_TRUE(record.Fields[2 * i + 1].Text.isEmpty());
            EXPECT_EQ(record.Fields[2 * i].Delimiter, '"');
            EXPECT_EQ(record.Fields[2 * i + 1].Delimiter, '"');
        }
        if (c.pairs > 0) {
            EXPECT_EQ(record.Fields[0].Text, c.pairs > 1 ? QStringLiteral("cite key") : QString())
                << c.typeName;
        }
    }

    QStringList article;
    const TBibEntryRecord record = NewEntryRecord(u"ARTICLE");
    for (int i = 0; i < record.FieldCount; ++i)
        article << record.Fields[2 * i].Text;
    EXPECT_EQ(article.join(u','),
        QStringLiteral("cite key,author,title,journal,year,volume,number,pages,month,note,key,crossref"));
    EXPECT_EQ(NewEntryRecord(u"inproceedings"), NewEntryRecord(u"CONFERENCE"));
    EXPECT_EQ(NewEntryRecord(u"phdthesis"), NewEntryRecord(u"MASTERSTHESIS"));
}

TEST(BibRecord, SetFieldFillsTheSlotIgnoringCase)
{
    TBibEntryRecord record = NewEntryRecord(u"BOOK");
    EXPECT_EQ(FieldIndexOf(record, u"PUBLISHER"), 4);
    EXPECT_EQ(FieldIndexOf(record, u"abstract"), -1);

    SetField(record, u"Publisher", '{', QStringLiteral("Addison-Wesley"));
    EXPECT_EQ(record.Fields[9], (TBibField { QStringLiteral("Addison-Wesley"), '{' }));
    EXPECT_EQ(record.Fields[8].Text, QStringLiteral("publisher")); // the template's name stays
    EXPECT_TRUE(record.ExtraFields.isEmpty());
}

TEST(BibRecord, SetFieldKeepsFieldsWithoutSlotAsLines)
{
    struct Case {
        char delimiter;
        const char *value;
        const char *line;
    };
    // Double quotes, unless the value would not read back the same in them.
    const Case cases[] = {
        { '"', "x", "abstract = \"x\"" },
        { '{', "A {B} C", "abstract = \"A {B} C\"" },
        { '(', "x", "abstract = \"x\"" },
        { '{', "a {\"} b", "abstract = \"a {\"} b\"" },
        { '{', "He said \"hi\"", "abstract = {He said \"hi\"}" },
        { ' ', "jan # \"~1\"", "abstract = jan # \"~1\"" },
        { ' ', "1999", "abstract = 1999" },
    };
    for (const Case &c : cases) {
        TBibEntryRecord record = NewEntryRecord(u"MISC");
        SetField(record, u"abstract", c.delimiter, QString::fromUtf8(c.value));
        EXPECT_EQ(record.ExtraFields, QStringList { QString::fromUtf8(c.line) }) << c.value;
    }

    TBibEntryRecord record = NewEntryRecord(u"MISC");
    SetField(record, u"url", '"', QStringLiteral("a"));
    SetField(record, u"doi", '"', QStringLiteral("b"));
    EXPECT_EQ(
        record.ExtraFields, (QStringList { QStringLiteral("url = \"a\""), QStringLiteral("doi = \"b\"") }));
}

TEST(BibRecord, EntryCaption)
{
    auto withFields = [](const char16_t *type,
                          std::initializer_list<std::pair<const char16_t *, const char16_t *>> fields) {
        TBibEntryRecord record = NewEntryRecord(type);
        for (const auto &[name, value] : fields)
            SetField(record, name, '"', QString::fromUtf16(value));
        return record;
    };
    TBibEntryRecord macro = NewEntryRecord(u"STRING");
    macro.Fields[0].Text = QStringLiteral("jgr");
    macro.Fields[1].Text = QStringLiteral("J. Geophys. Res.");
    TBibEntryRecord preamble = NewEntryRecord(u"PREAMBLE");
    preamble.Fields[1].Text = QStringLiteral("\\relax");

    EXPECT_EQ(EntryCaption(macro), QStringLiteral("jgr"));
    EXPECT_EQ(EntryCaption(preamble), QStringLiteral("Preamble"));
    EXPECT_EQ(EntryCaption(withFields(u"ARTICLE", { { u"cite key", u"knuth84" }, { u"title", u"TeX" } })),
        QStringLiteral("knuth84"));
    EXPECT_EQ(EntryCaption(withFields(u"ARTICLE", { { u"TITLE", u"TeX" }, { u"year", u"1984" } })),
        QStringLiteral("TeX"));
    EXPECT_EQ(EntryCaption(withFields(u"ARTICLE", { { u"year", u"1984" } })), QStringLiteral("?????"));
    EXPECT_EQ(EntryCaption(TBibEntryRecord {}), QStringLiteral("?????"));
}

} // namespace
