// Conversions: how values print (CStr), numeric strings, rounding, ranges.
#include "ScriptTable.h"

#include "vbscript/Variant.h"

namespace {

TEST(VbsConversions, NumbersPrintAsVBScriptPrintsThem)
{
    expectScripts({
        { "WScript.Echo 0.1 + 0.2, 1 / 7, CSng(1 / 7), 1E20, -1.5E-10, 1E15, 123456789012345",
            "0.3 0.142857142857143 0.1428571 1E+20 -1.5E-10 1E+15 123456789012345" },
        { "WScript.Echo 0.0001, 0.00001, 100 * 1.1, -0", "0.0001 1E-05 110 0" },
        { "WScript.Echo CCur(12.3456789), CCur(-0.5), CCur(1) / 4, CCur(3)", "12.3457 -0.5 0.25 3" },
        { "WScript.Echo CStr(True), CStr(False), \"[\" & CStr(Empty) & \"]\"", "True False []" },
    });
}

TEST(VbsConversions, DatesPrintWithTheShortDateAndTime)
{
    expectScripts({
        { "WScript.Echo #1/2/2003#, #1/2/2003 3:04:05 PM#, #3:04 PM#, #1/1/2000 12:00:01 AM#",
            "1/2/2003 1/2/2003 3:04:05 PM 3:04:00 PM 1/1/2000 12:00:01 AM" },
        { "WScript.Echo CDate(0), CDate(1.5), CDate(-1.25)",
            "12:00:00 AM 12/31/1899 12:00:00 PM 12/29/1899 6:00:00 AM" },
        { "WScript.Echo CDate(\"2003-01-02\"), CDate(\"March 5, 2001\"), CDate(\"5 Mar 2001 14:30\")",
            "1/2/2003 3/5/2001 3/5/2001 2:30:00 PM" },
        { "x = CDate(\"31/31/2001\")", "error 13: Type mismatch (line 1)" },
    });
}

TEST(VbsConversions, NumericStrings)
{
    expectScripts({
        { "WScript.Echo \"  12  \" + 1, \"&H10\" + 0, \"&o17\" * 1, \"1e3\" * 1, \"-.5\" * 2, \"1,000\" + 0",
            "13 16 15 1000 -1 1000" },
        { "WScript.Echo IsNumeric(\" 1.5 \"), IsNumeric(\"\"), IsNumeric(\"1e\"), IsNumeric(Empty), "
          "IsNumeric(Null)",
            "True False False True False" },
        { "x = \"12abc\" + 1", "error 13: Type mismatch (line 1)" },
    });
}

TEST(VbsConversions, RoundingAndRanges)
{
    expectScripts({
        { "WScript.Echo CInt(2.5), CInt(3.5), CInt(-2.5), CLng(1.5), CByte(254.5)", "2 4 -2 2 254" },
        { "WScript.Echo CLng(2147483647.4), CLng(-2147483648.4), CInt(\"-32768\")",
            "2147483647 -2147483648 -32768" },
        { "x = CLng(2147483647.5)", "error 6: Overflow (line 1)" },
        { "x = CByte(-1)", "error 6: Overflow (line 1)" },
        { "WScript.Echo CBool(\"true\"), CBool(\"0\"), CBool(2), CBool(Empty)", "True False True False" },
        { "x = CBool(\"yes\")", "error 13: Type mismatch (line 1)" },
    });
}

TEST(VbsConversions, ConversionFunctionsOnEveryKindOfValue)
{
    expectScripts({
        { "WScript.Echo CBool(\"#TRUE#\"), CBool(\"#false#\"), CBool(\" True \"), CBool(#1/1/2000#), "
          "CBool(0.0)",
            "True False True True False" },
        { "WScript.Echo CDate(\"1\"), CDate(\"2\"), TypeName(CDate(\"1\")), CDate(Empty), CDate(True)",
            "12/31/1899 1/1/1900 Date 12:00:00 AM 12/29/1899" },
        { "WScript.Echo CByte(\"12\"), CInt(True), CLng(#1/1/2000#), CSng(\"1.5\"), CDbl(Empty), CCur(\"2.5\")",
            "12 -1 36526 1.5 0 2.5" },
        { "WScript.Echo TypeName(CByte(1)), TypeName(CInt(1)), TypeName(CLng(1)), TypeName(CSng(1)), "
          "TypeName(CDbl(1)), TypeName(CCur(1)), TypeName(CStr(1)), TypeName(CBool(1))",
            "Byte Integer Long Single Double Currency String Boolean" },
        { "WScript.Echo CStr(#1/2/2003#), CStr(1.5), CStr(CCur(3)), CStr(-1 = -1)", "1/2/2003 1.5 3 True" },
    });
    // Every conversion refuses Null (94), text that is no number (13) and values out of range (6).
    for (const char *fn : { "CBool", "CByte", "CCur", "CDate", "CDbl", "CInt", "CLng", "CSng", "CStr" }) {
        const QString name = QString::fromLatin1(fn);
        EXPECT_EQ(runScriptForTest(QStringLiteral("x = %1(Null)").arg(name)),
            QStringLiteral("error 94: Invalid use of Null (line 1)"))
            << fn;
        if (name != QLatin1String("CStr")) {
            EXPECT_EQ(runScriptForTest(QStringLiteral("x = %1(\"abc\")").arg(name)),
                QStringLiteral("error 13: Type mismatch (line 1)"))
                << fn;
        }
    }
    expectScripts({
        { "x = CByte(256)", "error 6: Overflow (line 1)" },
        { "x = CInt(\"32768\")", "error 6: Overflow (line 1)" },
        { "x = CLng(1E10)", "error 6: Overflow (line 1)" },
        { "x = CSng(1E300)", "error 6: Overflow (line 1)" },
        { "x = CCur(1E20)", "error 6: Overflow (line 1)" },
        { "x = CDate(1E10)", "error 6: Overflow (line 1)" },
        { "x = CDate(\"1E10\")", "error 6: Overflow (line 1)" },
    });
}

TEST(VbsConversions, VariantRulesInCode)
{
    using vbs::Variant;
    double d = 0;
    EXPECT_TRUE(vbs::parseNumber(u" +1.25e2 ", d));
    EXPECT_EQ(d, 125);
    EXPECT_TRUE(vbs::parseNumber(u"&HFFFF", d));
    EXPECT_EQ(d, -1); // four hex digits read as an Integer
    EXPECT_TRUE(vbs::parseNumber(u"&H10000", d));
    EXPECT_EQ(d, 65536);
    EXPECT_FALSE(vbs::parseNumber(u"1.2.3", d));
    EXPECT_FALSE(vbs::parseNumber(u"- 1", d));
    EXPECT_EQ(Variant::fromDouble(2.5).toLong(), 2);
    EXPECT_EQ(Variant(QStringLiteral("3.5")).toInteger(), 4);
    EXPECT_EQ(vbs::compare(Variant(QStringLiteral("a")), Variant(QStringLiteral("A")), true), 0);
    EXPECT_EQ(vbs::compare(Variant::fromLong(5), Variant(QStringLiteral("1"))), -1);
    EXPECT_FALSE(vbs::compare(Variant::null(), Variant()).has_value());
    EXPECT_EQ(
        Variant::fromArray(vbs::VbArray::fromList({}, vbs::vbString)).typeName(), QStringLiteral("String()"));
    EXPECT_EQ(Variant::fromArray(vbs::VbArray::fromList({})).type(), vbs::vbArray | vbs::vbVariant);
}

} // namespace
