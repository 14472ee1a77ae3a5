/*
 * Table-driven tests for three helpers. StripExtension drops everything from the last dot of the
 * whole path. DefaultExtension adds one only when the part after the last slash has no dot.
 * DigitsToInt reads the digits between the first and the last digit.
 */
#include "base/TextHelpers.h"

#include "QtPrinters.h"

#include <gtest/gtest.h>

namespace {

TEST(TextHelpers, stripExtensionCutsAtTheLastDotOfTheWholeName)
{
    const struct {
        QString name, expected;
    } cases[] = {
        { QStringLiteral("x.tex"), QStringLiteral("x") },
        { QStringLiteral("/home/u/doc.v2.tex"), QStringLiteral("/home/u/doc.v2") },
        { QStringLiteral("a.b/c"), QStringLiteral("a") }, // a dot in a folder counts too
        { QStringLiteral("noext"), QString() },
        { QStringLiteral("name."), QStringLiteral("name") },
        { QString(), QString() },
    };
    for (const auto &c : cases)
        EXPECT_EQ(StripExtension(c.name), c.expected) << c.name.toStdString();
}

TEST(TextHelpers, defaultExtensionOnlyWhenTheFileNameHasNoDot)
{
    const QString tex = QStringLiteral(".tex");
    const struct {
        QString name, expected;
    } cases[] = {
        { QStringLiteral("name"), QStringLiteral("name.tex") },
        { QStringLiteral("/p.q/name"), QStringLiteral("/p.q/name.tex") },
        { QStringLiteral("a.b"), QStringLiteral("a.b") },
        { QStringLiteral("/p/a.bib"), QStringLiteral("/p/a.bib") },
        { QStringLiteral("/p.q/.hidden"), QStringLiteral("/p.q/.hidden") },
    };
    for (const auto &c : cases)
        EXPECT_EQ(DefaultExtension(c.name, tex), c.expected) << c.name.toStdString();
}

TEST(TextHelpers, digitsToIntTakesTheSpanFromFirstToLastDigit)
{
    const struct {
        QString text;
        int expected;
    } cases[] = {
        { QStringLiteral("12"), 12 },
        { QStringLiteral("x12y"), 12 },
        { QStringLiteral("  42 "), 42 },
        { QStringLiteral("007"), 7 },
        { QStringLiteral("-5"), 5 },
        { QStringLiteral("2147483647"), 2147483647 },
        { QStringLiteral("abc"), 0 },
        { QStringLiteral("1a2"), 0 },
        { QStringLiteral("1 2"), 0 },
        { QString(), 0 },
        { QStringLiteral("99999999999"), 0 },
    };
    for (const auto &c : cases)
        EXPECT_EQ(DigitsToInt(c.text), c.expected) << c.text.toStdString();
}

} // namespace
