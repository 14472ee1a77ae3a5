// Date and time functions and the Format functions, called directly, in
// the C locale (US English formats).
#include "stdlib_support.h"

#include <cmath>

using namespace stdlibtest;

namespace {

class DateFunctions : public CLocale { };

// 14 Mar 2024 13:05:09, a Thursday.
const Variant pi = Variant::fromDate(45365 + (13 * 3600 + 5 * 60 + 9) / 86400.0);

// pi is serial day 45365 plus 13 * 3600 + 5 * 60 + 9 = 47109 seconds out of 86400. A negative date
// keeps its fraction counted forward: -1.25 is day -1, 12/29/1899, plus a quarter day, so Hour is
// 6, not 18. Thursday is Weekday 5 when Sunday is 1, and 4 when I(2) makes Monday the first day; 8
// is out of range.
TEST_F(DateFunctions, Parts)
{
    // Each row gives a label, the built-in's name, its arguments and the expected result, written
    // as a type name and value, as "Null" or as "error N".
    checkRows({
        { "Year", "Year", { pi }, "Integer 2024" },
        { "Month", "Month", { pi }, "Integer 3" },
        { "Day", "Day", { pi }, "Integer 14" },
        { "Hour", "Hour", { pi }, "Integer 13" },
        { "Minute", "Minute", { pi }, "Integer 5" },
        { "Second", "Second", { pi }, "Integer 9" },
        { "Year of date text", "Year", { S("2024-03-14") }, "Integer 2024" },
        { "Year of Null", "Year", { Null() }, "Null" },
        { "Year of a word", "Year", { S("abc") }, "error 13" },
        { "Day before the epoch", "Day", { D(-1.25) }, "Integer 29" },
        { "Hour before the epoch counts forward", "Hour", { D(-1.25) }, "Integer 6" },
        { "Weekday", "Weekday", { pi }, "Integer 5" },
        { "Weekday from Monday", "Weekday", { pi, I(2) }, "Integer 4" },
        { "Weekday bad first day", "Weekday", { pi, I(8) }, "error 5" },
        { "Weekday Null", "Weekday", { Null() }, "Null" },
    });
}

// DateAdd clamps a day that the target month lacks: 31 Jan plus one month is 29 Feb 2024, 29 Feb
// plus a year is 28 Feb 2025, and 30 Nov plus a quarter, three months, is 28 Feb 2025. The
// interval ignores case, the time of day is kept, and 2024 + 8000 passes 9999, which is error 5.
// DatePart "y" of 1 Mar 2024 is 31 + 29 + 1 = 61.
TEST_F(DateFunctions, Arithmetic)
{
    // DateDiff counts boundaries crossed, not time elapsed: 23:00 to 1:00 is 1 day, 31 Dec to 1
    // Jan is 1 year, and 10:59 to 11:01 is 1 hour. "ww" counts week starts crossed, so Sunday 3
    // Mar to Saturday 9 Mar is 0. For DatePart weeks, 1 Jan 2021 is a Friday, so the ISO rule puts
    // it in the previous year's week 53. 1 Jan 2022, a Saturday, falls in week 52 under the
    // first-full-week rule.
    checkRows({
        { "DateAdd month clamps the day", "DateAdd", { S("m"), I(1), Date(2024, 1, 31) }, "Date 2/29/2024" },
        { "DateAdd year from 29 Feb", "DateAdd", { S("yyyy"), I(1), Date(2024, 2, 29) }, "Date 2/28/2025" },
        { "DateAdd quarter", "DateAdd", { S("q"), I(1), Date(2024, 11, 30) }, "Date 2/28/2025" },
        { "DateAdd day back", "DateAdd", { S("d"), I(-1), Date(2024, 3, 1) }, "Date 2/29/2024" },
        { "DateAdd weeks", "DateAdd", { S("ww"), I(2), Date(2024, 3, 1) }, "Date 3/15/2024" },
        { "DateAdd hours over midnight", "DateAdd", { S("h"), I(25), Date(2024, 3, 14) },
            "Date 3/15/2024 1:00:00 AM" },
        { "DateAdd minutes to text", "DateAdd", { S("n"), I(90), S("1/1/2024") },
            "Date 1/1/2024 1:30:00 AM" },
        { "DateAdd a second back", "DateAdd", { S("s"), I(-1), Date(2024, 1, 1) },
            "Date 12/31/2023 11:59:59 PM" },
        { "DateAdd month keeps the time", "DateAdd", { S("M"), I(1), pi }, "Date 4/14/2024 1:05:09 PM" },
        { "DateAdd bad interval", "DateAdd", { S("x"), I(1), pi }, "error 5" },
        { "DateAdd beyond 9999", "DateAdd", { S("yyyy"), I(8000), pi }, "error 5" },
        { "DateAdd Null date", "DateAdd", { S("d"), I(1), Null() }, "Null" },
        { "DateDiff days count midnights", "DateDiff", { S("d"), Date(2024, 3, 1, 23), Date(2024, 3, 2, 1) },
            "Long 1" },
        { "DateDiff backwards", "DateDiff", { S("d"), Date(2024, 3, 2), Date(2024, 3, 1) }, "Long -1" },
        { "DateDiff years count new years", "DateDiff", { S("yyyy"), Date(2023, 12, 31), Date(2024, 1, 1) },
            "Long 1" },
        { "DateDiff months", "DateDiff", { S("m"), Date(2024, 1, 31), Date(2024, 2, 1) }, "Long 1" },
        { "DateDiff quarters", "DateDiff", { S("q"), Date(2024, 3, 31), Date(2024, 4, 1) }, "Long 1" },
        { "DateDiff hours count full hours", "DateDiff",
            { S("h"), Date(2024, 1, 1, 10, 59), Date(2024, 1, 1, 11, 1) }, "Long 1" },
        { "DateDiff seconds", "DateDiff", { S("s"), Date(2024, 1, 1), Date(2024, 1, 1, 0, 1, 1) },
            "Long 61" },
        { "DateDiff w: whole weeks", "DateDiff", { S("w"), Date(2024, 3, 1), Date(2024, 3, 14) }, "Long 1" },
        { "DateDiff ww: Sundays crossed", "DateDiff", { S("ww"), Date(2024, 3, 1), Date(2024, 3, 3) },
            "Long 1" },
        { "DateDiff ww: within one week", "DateDiff", { S("ww"), Date(2024, 3, 3), Date(2024, 3, 9) },
            "Long 0" },
        { "DateDiff ww from Monday", "DateDiff", { S("ww"), Date(2024, 3, 3), Date(2024, 3, 4), I(2) },
            "Long 1" },
        { "DateDiff Null", "DateDiff", { S("d"), Null(), pi }, "Null" },
        { "DatePart quarter", "DatePart", { S("q"), Date(2024, 8, 15) }, "Integer 3" },
        { "DatePart day of a leap year", "DatePart", { S("y"), Date(2024, 3, 1) }, "Integer 61" },
        { "DatePart weekday from Monday", "DatePart", { S("w"), pi, I(2) }, "Integer 4" },
        { "DatePart week of 1 Jan", "DatePart", { S("ww"), Date(2024, 1, 1) }, "Integer 1" },
        { "DatePart week of 31 Dec", "DatePart", { S("ww"), Date(2024, 12, 31) }, "Integer 53" },
        { "DatePart ISO week of a Friday 1 Jan", "DatePart", { S("ww"), Date(2021, 1, 1), I(2), I(2) },
            "Integer 53" },
        { "DatePart ISO week 1", "DatePart", { S("ww"), Date(2021, 1, 4), I(2), I(2) }, "Integer 1" },
        { "DatePart first full week", "DatePart", { S("ww"), Date(2022, 1, 1), I(1), I(3) }, "Integer 52" },
        { "DatePart bad week rule", "DatePart", { S("ww"), pi, I(1), I(4) }, "error 5" },
        { "DatePart Null", "DatePart", { S("yyyy"), Null() }, "Null" },
    });
}

TEST_F(DateFunctions, Building)
{
    // DateSerial carries overflow into the next unit: 30 Feb 2024 is 1 Mar, and month 13 is
    // January 2025. Month 0 is December 2023 and day 0 the day before its 1st, giving 30 Nov 2023;
    // day -1 of January is two days before 1 Jan. Null is error 94 here, while DateValue of Null
    // returns Null. TimeSerial of 25 hours reaches day 1, so its date prints, while a time within
    // day 0 prints alone.
    checkRows({
        { "DateSerial day overflow", "DateSerial", { I(2024), I(2), I(30) }, "Date 3/1/2024" },
        { "DateSerial month overflow", "DateSerial", { I(2024), I(13), I(1) }, "Date 1/1/2025" },
        { "DateSerial month and day 0", "DateSerial", { I(2024), I(0), I(0) }, "Date 11/30/2023" },
        { "DateSerial negative day", "DateSerial", { I(2024), I(1), I(-1) }, "Date 12/30/2023" },
        { "DateSerial two-digit year 24", "DateSerial", { I(24), I(1), I(1) }, "Date 1/1/2024" },
        { "DateSerial two-digit year 95", "DateSerial", { I(95), I(1), I(1) }, "Date 1/1/1995" },
        { "DateSerial beyond 9999", "DateSerial", { L(10000), I(1), I(1) }, "error 5" },
        { "DateSerial Null", "DateSerial", { Null(), I(1), I(1) }, "error 94" },
        { "TimeSerial", "TimeSerial", { I(13), I(5), I(9) }, "Date 1:05:09 PM" },
        { "TimeSerial minute overflow", "TimeSerial", { I(0), I(90), I(0) }, "Date 1:30:00 AM" },
        { "TimeSerial past a day", "TimeSerial", { I(25), I(0), I(0) }, "Date 12/31/1899 1:00:00 AM" },
        { "DateValue", "DateValue", { S("3/14/2024 13:05") }, "Date 3/14/2024" },
        { "TimeValue", "TimeValue", { S("3/14/2024 13:05") }, "Date 1:05:00 PM" },
        { "TimeValue AM/PM", "TimeValue", { S("1:05 pm") }, "Date 1:05:00 PM" },
        { "DateValue Null", "DateValue", { Null() }, "Null" },
        { "DateValue word", "DateValue", { S("abc") }, "error 13" },
        { "MonthName", "MonthName", { I(3) }, "String March" },
        { "MonthName short", "MonthName", { I(3), B(true) }, "String Mar" },
        { "MonthName 13", "MonthName", { I(13) }, "error 5" },
        { "WeekdayName", "WeekdayName", { I(1) }, "String Sunday" },
        { "WeekdayName from Monday, short", "WeekdayName", { I(1), B(true), I(2) }, "String Mon" },
        { "WeekdayName 8", "WeekdayName", { I(8) }, "error 5" },
        { "FormatDateTime general", "FormatDateTime", { pi }, "String 3/14/2024 1:05:09 PM" },
        { "FormatDateTime long date", "FormatDateTime", { pi, I(1) }, "String Thursday, March 14, 2024" },
        { "FormatDateTime short date", "FormatDateTime", { pi, I(2) }, "String 3/14/2024" },
        { "FormatDateTime short date of day 0", "FormatDateTime", { I(0), I(2) }, "String 12/30/1899" },
        { "FormatDateTime long time", "FormatDateTime", { pi, I(3) }, "String 1:05:09 PM" },
        { "FormatDateTime short time is 24-hour", "FormatDateTime", { pi, I(4) }, "String 13:05" },
        { "FormatDateTime bad format", "FormatDateTime", { pi, I(5) }, "error 5" },
        { "FormatDateTime Null", "FormatDateTime", { Null() }, "error 94" },
    });
}

TEST_F(DateFunctions, Clock)
{
    // Each built-in is looked up by name and called with no arguments on a fresh state. The
    // results follow the system clock, so only types and ranges are checked.
    auto state = vbs::newBuiltinState();
    std::vector<Variant> none;
    const Variant now = vbs::findBuiltin(QStringLiteral("Now"))->fn(*state, none);
    const Variant today = vbs::findBuiltin(QStringLiteral("Date"))->fn(*state, none);
    const Variant time = vbs::findBuiltin(QStringLiteral("Time"))->fn(*state, none);
    const Variant timer = vbs::findBuiltin(QStringLiteral("Timer"))->fn(*state, none);
    ASSERT_EQ(now.type(), vbs::vbDate);
    // Date has no time part, so its value equals its own floor.
    EXPECT_EQ(today.dateValue(), std::floor(today.dateValue()));
    EXPECT_LE(today.dateValue(), now.dateValue());
    EXPECT_GE(time.dateValue(), 0.0);
    EXPECT_LT(time.dateValue(), 1.0);
    EXPECT_EQ(timer.type(), vbs::vbSingle);
    // Timer is a Single number of seconds into the day, so it stays below 86400.
    EXPECT_LT(timer.singleValue(), 86400.0f);
}

TEST_F(DateFunctions, FormatNumbers)
{
    // FormatNumber rounds halves away from zero, 2.5 to 3 and -2.5 to -3, and rounds 1.005 up as
    // its decimal text reads, although the stored double lies just below 1.005. Later arguments
    // are digits, leading zero, parentheses and grouping, and Missing() keeps a default: 0 for the
    // leading zero gives .50, -1 gives (5.00), and 0 for grouping drops the commas. FormatPercent
    // scales by 100, and FormatCurrency puts negatives in parentheses unless that argument is 0.
    checkRows({
        { "FormatNumber defaults", "FormatNumber", { D(1234.5) }, "String 1,234.50" },
        { "FormatNumber one digit", "FormatNumber", { D(1234.567), I(1) }, "String 1,234.6" },
        { "FormatNumber halves away from zero", "FormatNumber", { D(2.5), I(0) }, "String 3" },
        { "FormatNumber negative half", "FormatNumber", { D(-2.5), I(0) }, "String -3" },
        { "FormatNumber as the number reads", "FormatNumber", { D(1.005), I(2) }, "String 1.01" },
        { "FormatNumber without leading zero", "FormatNumber", { D(0.5), I(2), I(0) }, "String .50" },
        { "FormatNumber parentheses", "FormatNumber", { I(-5), I(2), Missing(), I(-1) }, "String (5.00)" },
        { "FormatNumber no grouping", "FormatNumber", { L(1234567), I(0), Missing(), Missing(), I(0) },
            "String 1234567" },
        { "FormatNumber numeric text", "FormatNumber", { S("1e3"), I(0) }, "String 1,000" },
        { "FormatNumber word", "FormatNumber", { S("abc") }, "error 13" },
        { "FormatNumber Null", "FormatNumber", { Null() }, "error 94" },
        { "FormatNumber bad digits", "FormatNumber", { I(1), I(-2) }, "error 5" },
        { "FormatPercent", "FormatPercent", { D(0.125) }, "String 12.50%" },
        { "FormatPercent no digits", "FormatPercent", { D(0.5), I(0) }, "String 50%" },
        { "FormatPercent parentheses", "FormatPercent", { D(-0.1), I(1), Missing(), I(-1) },
            "String (10.0%)" },
        { "FormatCurrency", "FormatCurrency", { D(1234.5) }, "String $1,234.50" },
        { "FormatCurrency negative in parentheses", "FormatCurrency", { I(-5) }, "String ($5.00)" },
        { "FormatCurrency negative with sign", "FormatCurrency", { I(-5), I(2), Missing(), I(0) },
            "String -$5.00" },
    });
}

} // namespace
