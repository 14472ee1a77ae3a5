// Conversions, maths, type tests and the array functions, called directly.
#include "stdlib_support.h"

using namespace stdlibtest;

namespace {

class NumberFunctions : public CLocale { };

// The argument is the value multiplied by 10000: Cur(-15000) is -1.5 and Cur(12345) is 1.2345, as
// the expected results below bear out.
Variant Cur(std::int64_t scaled)
{
    return Variant::fromCurrency(scaled);
}

Variant Sng(float f)
{
    return Variant::fromSingle(f);
}

TEST_F(NumberFunctions, Conversions)
{
    checkRows({
        { "CBool text", "CBool", { S("True") }, "Boolean True" },
        { "CBool numeric text", "CBool", { S("0") }, "Boolean False" },
        { "CBool number", "CBool", { I(5) }, "Boolean True" },
        { "CBool Empty", "CBool", { Variant() }, "Boolean False" },
        { "CBool other text", "CBool", { S("abc") }, "error 13" },
        { "CBool Null", "CBool", { Null() }, "error 94" },
        { "CByte half to even", "CByte", { D(254.5) }, "Byte 254" },
        { "CByte rounding over 255", "CByte", { D(255.5) }, "error 6" },
        { "CByte negative", "CByte", { I(-1) }, "error 6" },
        { "CInt 2.5 to even", "CInt", { D(2.5) }, "Integer 2" },
        { "CInt 3.5 to even", "CInt", { D(3.5) }, "Integer 4" },
        { "CInt -2.5 to even", "CInt", { D(-2.5) }, "Integer -2" },
        { "CInt overflow by rounding", "CInt", { D(32767.5) }, "error 6" },
        { "CInt numeric text", "CInt", { S(" 12 ") }, "Integer 12" },
        { "CInt other text", "CInt", { S("abc") }, "error 13" },
        { "CInt Null", "CInt", { Null() }, "error 94" },
        { "CInt Empty", "CInt", { Variant() }, "Integer 0" },
        { "CInt True", "CInt", { B(true) }, "Integer -1" },
        { "CLng hexadecimal text", "CLng", { S("&HFF") }, "Long 255" },
        { "CLng overflow", "CLng", { D(2147483647.5) }, "error 6" },
        { "CSng", "CSng", { D(1.5) }, "Single 1.5" },
        { "CSng overflow", "CSng", { D(1e39) }, "error 6" },
        { "CDbl exponent text", "CDbl", { S("1e3") }, "Double 1000" },
        { "CCur keeps four decimals", "CCur", { D(1.23456) }, "Currency 1.2346" },
        { "CDate ISO text", "CDate", { S("2024-03-14") }, "Date 3/14/2024" },
        { "CDate zero is midnight", "CDate", { I(0) }, "Date 12:00:00 AM" },
        { "CDate with time", "CDate", { D(45000.5) }, "Date 3/15/2023 12:00:00 PM" },
        { "CDate other text", "CDate", { S("abc") }, "error 13" },
        { "CDate Null", "CDate", { Null() }, "error 94" },
        { "CStr Boolean", "CStr", { B(true) }, "String True" },
        { "CStr Empty", "CStr", { Variant() }, "String " },
        { "CStr Null", "CStr", { Null() }, "error 94" },
    });
}

TEST_F(NumberFunctions, WholeNumbersKeepTheirSubtype)
{
    // Int and Fix keep a numeric argument's subtype, turn text into Double, pass Null through and
    // fail with error 13 on text that is not a number.
    checkRows({
        { "Fix towards zero", "Fix", { D(-2.5) }, "Double -2" },
        { "Int downwards", "Int", { D(-2.5) }, "Double -3" },
        { "Int of an Integer", "Int", { I(5) }, "Integer 5" },
        { "Int of text is Double", "Int", { S("2.7") }, "Double 2" },
        { "Int of Single", "Int", { Sng(2.5f) }, "Single 2" },
        { "Int of Currency", "Int", { Cur(-15000) }, "Currency -2" },
        { "Int of Empty", "Int", { Variant() }, "Integer 0" },
        { "Int of Null", "Int", { Null() }, "Null" },
        { "Int of other text", "Int", { S("x") }, "error 13" },
        { "Round half to even", "Round", { D(2.5) }, "Double 2" },
        { "Round 3.5", "Round", { D(3.5) }, "Double 4" },
        { "Round -2.5", "Round", { D(-2.5) }, "Double -2" },
        { "Round as the number reads", "Round", { D(2.675), I(2) }, "Double 2.68" },
        { "Round 0.125 to even", "Round", { D(0.125), I(2) }, "Double 0.12" },
        { "Round four places", "Round", { D(1.23456789), I(4) }, "Double 1.2346" },
        { "Round of an Integer", "Round", { I(7) }, "Integer 7" },
        { "Round of Currency exact", "Round", { Cur(12345), I(3) }, "Currency 1.234" },
        { "Round of Currency half to even", "Round", { Cur(12355), I(3) }, "Currency 1.236" },
        { "Round of text", "Round", { S("2.5") }, "Double 2" },
        { "Round of Null", "Round", { Null() }, "Null" },
        { "Round negative places", "Round", { D(1.5), I(-1) }, "error 5" },
        { "Round large numbers unchanged", "Round", { D(1e20), I(2) }, "Double 1E+20" },
    });
}

TEST_F(NumberFunctions, Maths)
{
    checkRows({
        { "Abs Integer", "Abs", { I(-5) }, "Integer 5" },
        { "Abs smallest Integer grows", "Abs", { I(-32768) }, "Long 32768" },
        { "Abs Double", "Abs", { D(-1.5) }, "Double 1.5" },
        { "Abs text", "Abs", { S("-3") }, "Double 3" },
        { "Abs Empty", "Abs", { Variant() }, "Integer 0" },
        { "Abs Null", "Abs", { Null() }, "Null" },
        { "Sgn negative", "Sgn", { D(-2.5) }, "Integer -1" },
        { "Sgn zero", "Sgn", { I(0) }, "Integer 0" },
        { "Sgn Null", "Sgn", { Null() }, "Null" },
        { "Sqr", "Sqr", { I(16) }, "Double 4" },
        { "Sqr negative", "Sqr", { I(-1) }, "error 5" },
        { "Sqr Null", "Sqr", { Null() }, "error 94" },
        { "Sqr text", "Sqr", { S("abc") }, "error 13" },
        { "Exp", "Exp", { I(0) }, "Double 1" },
        { "Exp overflow", "Exp", { I(1000) }, "error 6" },
        { "Log", "Log", { I(1) }, "Double 0" },
        { "Log of zero", "Log", { I(0) }, "error 5" },
        { "Sin", "Sin", { I(0) }, "Double 0" },
        { "Cos", "Cos", { I(0) }, "Double 1" },
        { "Tan", "Tan", { I(0) }, "Double 0" },
        { "Atn", "Atn", { I(1) }, "Double 0.785398163397448" },
        { "RGB", "RGB", { I(255), I(128), I(0) }, "Long 33023" },
        { "RGB caps parts at 255", "RGB", { I(0), I(0), I(300) }, "Long 16711680" },
        { "RGB negative part", "RGB", { I(-1), I(0), I(0) }, "error 5" },
    });
}

TEST_F(NumberFunctions, RndFollowsVBScriptsSequence)
{
    // A new state starts the generator from its initial seed, so the first values are fixed.
    auto state = vbs::newBuiltinState();
    const vbs::BuiltinFn rnd = vbs::findBuiltin(QStringLiteral("Rnd"))->fn;
    std::vector<Variant> none;
    std::vector<Variant> zero { I(0) };
    std::vector<Variant> minusOne { I(-1) };
    // The sequence a fresh engine gives before any Randomize.
    EXPECT_EQ(describe(rnd(*state, none)), "Single 0.7055475");
    EXPECT_EQ(describe(rnd(*state, none)), "Single 0.533424");
    // Rnd(0) does not advance the sequence; a negative argument reseeds from that argument, so two
    // Rnd(-1) calls in a row give the same value.
    EXPECT_EQ(describe(rnd(*state, zero)), "Single 0.533424") << "Rnd(0) repeats the last number";
    EXPECT_EQ(describe(rnd(*state, minusOne)), "Single 0.224007");
    EXPECT_EQ(describe(rnd(*state, minusOne)), "Single 0.224007") << "a negative number restarts";

    // Rnd(-1) followed by Randomize n repeats a sequence.
    const Variant seed = I(42);
    std::vector<float> first, second;
    // Both runs reset with Rnd(-1) before Randomize 42, so they must produce equal values, each in
    // [0, 1).
    for (std::vector<float> *run : { &first, &second }) {
        rnd(*state, minusOne);
        vbs::randomize(*state, &seed);
        for (int i = 0; i < 3; ++i)
            run->push_back(rnd(*state, none).singleValue());
    }
    EXPECT_EQ(first, second);
    for (float f : first) {
        EXPECT_GE(f, 0.0f);
        EXPECT_LT(f, 1.0f);
    }
    // Without a seed argument the value cannot be predicted, so only its subtype is checked.
    vbs::randomize(*state, nullptr);
    EXPECT_EQ(rnd(*state, none).type(), vbs::vbSingle);
}

TEST_F(NumberFunctions, TypeTests)
{
    const Variant dictionary
        = Variant::fromObject(vbs::createBuiltinObject(QStringLiteral("Scripting.Dictionary")));
    checkRows({
        { "IsArray", "IsArray", { List({}) }, "Boolean True" },
        { "IsArray of text", "IsArray", { S("a") }, "Boolean False" },
        { "IsEmpty", "IsEmpty", { Variant() }, "Boolean True" },
        { "IsEmpty of empty text", "IsEmpty", { S("") }, "Boolean False" },
        { "IsNull", "IsNull", { Null() }, "Boolean True" },
        { "IsNull of Empty", "IsNull", { Variant() }, "Boolean False" },
        { "IsObject", "IsObject", { dictionary }, "Boolean True" },
        { "IsObject of Nothing", "IsObject", { Variant::nothing() }, "Boolean True" },
        { "IsNumeric blanks and decimals", "IsNumeric", { S(" 1.5 ") }, "Boolean True" },
        { "IsNumeric exponent", "IsNumeric", { S("1e3") }, "Boolean True" },
        { "IsNumeric hexadecimal", "IsNumeric", { S("&HFF") }, "Boolean True" },
        { "IsNumeric word", "IsNumeric", { S("abc") }, "Boolean False" },
        { "IsNumeric empty text", "IsNumeric", { S("") }, "Boolean False" },
        { "IsNumeric Empty", "IsNumeric", { Variant() }, "Boolean True" },
        { "IsNumeric Null", "IsNumeric", { Null() }, "Boolean False" },
        { "IsNumeric Boolean", "IsNumeric", { B(true) }, "Boolean True" },
        { "IsNumeric date", "IsNumeric", { Date(2024, 3, 14) }, "Boolean False" },
        { "IsNumeric object without default", "IsNumeric", { dictionary }, "Boolean False" },
        { "IsDate ISO text", "IsDate", { S("2024-03-14") }, "Boolean True" },
        { "IsDate month name", "IsDate", { S("March 14, 2024") }, "Boolean True" },
        { "IsDate impossible day", "IsDate", { S("2/30/2024") }, "Boolean False" },
        { "IsDate word", "IsDate", { S("abc") }, "Boolean False" },
        { "IsDate number", "IsDate", { I(5) }, "Boolean False" },
        { "IsDate date", "IsDate", { Date(2024, 3, 14) }, "Boolean True" },
        { "VarType Integer", "VarType", { I(1) }, "Integer 2" },
        { "VarType String", "VarType", { S("a") }, "Integer 8" },
        { "VarType Null", "VarType", { Null() }, "Integer 1" },
        { "VarType array", "VarType", { List({}) }, "Integer 8204" },
        { "VarType object", "VarType", { dictionary }, "Integer 9" },
        { "TypeName Double", "TypeName", { D(1.5) }, "String Double" },
        { "TypeName Empty", "TypeName", { Variant() }, "String Empty" },
        { "TypeName array", "TypeName", { List({}) }, "String Variant()" },
        { "TypeName object", "TypeName", { dictionary }, "String Dictionary" },
        { "TypeName Nothing", "TypeName", { Variant::nothing() }, "String Nothing" },
    });
}

TEST_F(NumberFunctions, Arrays)
{
    auto matrix = std::make_shared<vbs::VbArray>();
    // Each bound pair is a lower bound and an element count, so {0, 4} spans 0 to 3 and {1, 2}
    // spans 1 to 2; the items number 4 × 2 = 8.
    matrix->bounds = { { 0, 4 }, { 1, 2 } }; // Dim m(3, 1 To 2)
    matrix->items.resize(8);
    const Variant m = Variant::fromArray(matrix);
    const Variant undimensioned = Variant::fromArray(std::make_shared<vbs::VbArray>());
    checkRows({
        { "Array", "Array", { I(1), S("a") }, "Variant() [1|a]" },
        { "Array of nothing", "Array", {}, "Variant() []" },
        { "UBound", "UBound", { List({ I(1), I(2), I(3) }) }, "Long 2" },
        { "UBound of an empty array", "UBound", { List({}) }, "Long -1" },
        { "LBound", "LBound", { List({ I(1) }) }, "Long 0" },
        { "UBound second dimension", "UBound", { m, I(2) }, "Long 2" },
        { "LBound second dimension", "LBound", { m, I(2) }, "Long 1" },
        { "UBound first dimension", "UBound", { m }, "Long 3" },
        { "UBound missing dimension", "UBound", { m, I(3) }, "error 9" },
        { "UBound dimension 0", "UBound", { m, I(0) }, "error 9" },
        { "UBound of a dynamic array not yet sized", "UBound", { undimensioned }, "error 9" },
        { "UBound of text", "UBound", { S("a") }, "error 13" },
        { "UBound of Null", "UBound", { Null() }, "error 13" },
    });
}

TEST(Constants, ValuesAndTypes)
{
    struct Case {
        const char *name;
        const char *expected;
    } cases[] = {
        { "vbCrLf", "String \r\n" },
        { "VBCR", "String \r" },
        { "vbLf", "String \n" },
        { "vbTab", "String \t" },
        { "vbNullString", "String " },
        { "vbTextCompare", "Long 1" },
        { "vbDatabaseCompare", "Long 2" },
        { "vbYesNo", "Long 4" },
        { "vbExclamation", "Long 48" },
        { "vbNo", "Long 7" },
        { "vbSaturday", "Long 7" },
        { "vbUseSystemDayOfWeek", "Long 0" },
        { "vbLongDate", "Long 1" },
        { "vbArray", "Long 8192" },
        { "vbString", "Long 8" },
        { "vbUseDefault", "Long -2" },
        { "vbTrue", "Long -1" },
        { "vbObjectError", "Long -2147221504" },
        { "vbRed", "Long 255" },
    };
    for (const Case &c : cases) {
        Variant v;
        // Names are looked up regardless of letter case, as VBCR shows.
        ASSERT_TRUE(vbs::findConstant(QString::fromLatin1(c.name), v)) << c.name;
        EXPECT_EQ(describe(v), QString::fromLatin1(c.expected)) << c.name;
    }
    Variant v;
    // vbNullChar is checked apart from the table because its value is a single NUL character.
    EXPECT_TRUE(vbs::findConstant(QStringLiteral("vbNullChar"), v));
    EXPECT_EQ(v.stringValue(), QString(QChar(0)));
    EXPECT_FALSE(vbs::findConstant(QStringLiteral("vbNoSuchThing"), v));
    // Not VBScript constants: scripts declare these themselves.
    EXPECT_FALSE(vbs::findConstant(QStringLiteral("ForReading"), v));
}

} // namespace
