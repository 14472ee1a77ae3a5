// The argument rules of the script API: what counts as a number, how it
// becomes a whole number, and the names of the editor command table.
#include "macros/ApiArguments.h"

#include <gtest/gtest.h>

using Macros::EditorCommand;

TEST(ApiArguments, NumericArgumentsAreDigitsDotsAndCommas)
{
    const struct {
        const char *text;
        bool numeric;
    } cases[] = {
        { "0", true },
        { "42", true },
        { "3.5", true },
        { "1,5", true },
        { "1.2.3", true }, // passes the check; the conversion refuses it
        { "", false },
        { "-1", false }, // negative numbers are "not numeric"
        { " 1", false },
        { "1e3", false },
        { "abc", false },
        { "\xd9\xa3", false }, // an Arabic-Indic digit is no '0'-'9'
    };
    for (const auto &c : cases)
        EXPECT_EQ(Macros::isNumericArgument(QString::fromUtf8(c.text)), c.numeric) << c.text;
}

TEST(ApiArguments, WholeNumbersRoundAndRefuseWhatDoesNotFit)
{
    const struct {
        const char *text;
        std::optional<int> value;
    } cases[] = {
        { "7", 7 },
        { "007", 7 },
        { "2.5", 3 },
        { "2,4", 2 },
        { ".5", 1 },
        { "2147483647", 2147483647 },
        { "2147483648", std::nullopt },
        { "1.2.3", std::nullopt },
        { "1,2.3", std::nullopt },
        { "-1", std::nullopt },
        { "", std::nullopt },
    };
    for (const auto &c : cases)
        EXPECT_EQ(Macros::wholeNumber(QString::fromLatin1(c.text)), c.value) << c.text;
}

TEST(ApiArguments, TheCommandTableHoldsItsFortyThreeNames)
{
    QStringList names = { "CALEFT", "CARIGHT", "CALINEHOME", "CALINEEND", "CAUP", "CADOWN", "CAPAGEUP",
        "CAPAGEDOWN", "CAWORDLEFT", "CAWORDRIGHT", "CADOCSTART", "CADOCEND", "CACUT", "CACOPY", "CAPASTE",
        "CADELETE", "CABACKSPACE", "CABLOCKIND", "CABLOCKUND", "CAINSTOGGLE", "CADELETELINE", "CAUNDO", "CAREDO" };
    for (int n = 0; n < 10; ++n) {
        names << QStringLiteral("CASETBOOKMARK%1").arg(n);
        names << QStringLiteral("CAGOTOBOOKMARK%1").arg(n);
    }
    for (const QString &name : names)
        EXPECT_TRUE(Macros::editorCommand(name)) << name.toStdString();

    const auto goto7 = Macros::editorCommand(QStringLiteral("CAGOTOBOOKMARK7"));
    ASSERT_TRUE(goto7);
    EXPECT_EQ(goto7->kind, EditorCommand::GotoBookmark);
    EXPECT_EQ(goto7->bookmark, 7);
    const auto wordRight = Macros::editorCommand(QStringLiteral("CAWORDRIGHT"));
    ASSERT_TRUE(wordRight);
    EXPECT_EQ(wordRight->move, EditorAdapter::Move::WordRight);

    // The lookup takes the upper-cased name; the editor's other commands
    // have no name here.
    for (const char *name : { "caleft", "CASETBOOKMARK10", "CASETBOOKMARK", "CADELETEWORD", "CAPRINT", "" })
        EXPECT_FALSE(Macros::editorCommand(QString::fromLatin1(name))) << name;
}
