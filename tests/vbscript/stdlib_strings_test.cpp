// The string functions, called directly, against VBScript's documented
// results (text, subtype and error numbers).
#include "stdlib_support.h"

using namespace stdlibtest;

namespace {

class StringFunctions : public CLocale { };

TEST_F(StringFunctions, LengthAndParts)
{
    // Each row names the case, the builtin function, its arguments and the expected shown result.
    // Len of 12.5 counts the 4 characters of its text, and a Mid start of 2.5 rounds to 2, giving
    // bcdef.
    checkRows({
        { "Len of text", "Len", { S("abc") }, "Long 3" },
        { "Len of a number is its text's", "Len", { D(12.5) }, "Long 4" },
        { "Len of Empty", "Len", { Variant() }, "Long 0" },
        { "Len of Null", "Len", { Null() }, "Null" },
        { "Left", "Left", { S("abcdef"), I(3) }, "String abc" },
        { "Left beyond the end", "Left", { S("abc"), I(10) }, "String abc" },
        { "Left of Null", "Left", { Null(), I(2) }, "Null" },
        { "Left negative", "Left", { S("abc"), I(-1) }, "error 5" },
        { "Left Null length", "Left", { S("abc"), Null() }, "error 94" },
        { "Right", "Right", { S("abcdef"), I(2) }, "String ef" },
        { "Right of a number", "Right", { L(12345), I(2) }, "String 45" },
        { "Mid with length", "Mid", { S("abcdef"), I(2), I(3) }, "String bcd" },
        { "Mid to the end", "Mid", { S("abcdef"), I(4) }, "String def" },
        { "Mid beyond the end", "Mid", { S("abc"), I(5) }, "String " },
        { "Mid start 0", "Mid", { S("abc"), I(0) }, "error 5" },
        { "Mid negative start", "Mid", { S("abc"), I(-1) }, "error 5" },
        { "Mid negative length", "Mid", { S("abc"), I(1), I(-1) }, "error 5" },
        { "Mid of Null", "Mid", { Null(), I(1) }, "Null" },
        { "Mid start rounds half to even", "Mid", { S("abcdef"), D(2.5) }, "String bcdef" },
    });
}

TEST_F(StringFunctions, Searching)
{
    // InStr takes an optional start before the texts and a compare mode after them; mode 2 gives
    // error 5. For InStrRev, the start is the last position a match may end at: bc at 5 ends at 6,
    // past start 4, so the bc at 2 is found, and with start 2 none fits. Binary StrComp puts a
    // after B, and numbers compare as their text, so 10 sorts before 9.
    checkRows({
        { "InStr", "InStr", { S("abcabc"), S("c") }, "Long 3" },
        { "InStr from a start", "InStr", { I(4), S("abcabc"), S("c") }, "Long 6" },
        { "InStr text compare", "InStr", { I(1), S("ABC"), S("b"), I(1) }, "Long 2" },
        { "InStr binary compare", "InStr", { I(1), S("ABC"), S("b"), I(0) }, "Long 0" },
        { "InStr empty needle", "InStr", { S("abc"), S("") }, "Long 1" },
        { "InStr empty haystack", "InStr", { S(""), S("a") }, "Long 0" },
        { "InStr start past the end", "InStr", { I(5), S("abc"), S("a") }, "Long 0" },
        { "InStr Null text", "InStr", { Null(), S("a") }, "Null" },
        { "InStr Null needle", "InStr", { S("abc"), Null() }, "Null" },
        { "InStr start 0", "InStr", { I(0), S("abc"), S("a") }, "error 5" },
        { "InStr Null start", "InStr", { Null(), S("abc"), S("a") }, "error 94" },
        { "InStr compare 2 refused", "InStr", { I(1), S("abc"), S("a"), I(2) }, "error 5" },
        { "InStrRev", "InStrRev", { S("abcabc"), S("bc") }, "Long 5" },
        { "InStrRev within the first 4", "InStrRev", { S("abcabc"), S("bc"), I(4) }, "Long 2" },
        { "InStrRev match must end by start", "InStrRev", { S("abcabc"), S("bc"), I(2) }, "Long 0" },
        { "InStrRev text compare", "InStrRev", { S("abcabc"), S("BC"), I(-1), I(1) }, "Long 5" },
        { "InStrRev not found", "InStrRev", { S("abc"), S("x") }, "Long 0" },
        { "InStrRev start 0", "InStrRev", { S("abc"), S("a"), I(0) }, "error 5" },
        { "InStrRev start past the end", "InStrRev", { S("abc"), S("a"), I(4) }, "Long 0" },
        { "InStrRev Null", "InStrRev", { Null(), S("a") }, "Null" },
        { "StrComp binary: lower case after upper", "StrComp", { S("a"), S("B") }, "Integer 1" },
        { "StrComp text", "StrComp", { S("a"), S("B"), I(1) }, "Integer -1" },
        { "StrComp equal", "StrComp", { S("abc"), S("abc") }, "Integer 0" },
        { "StrComp numbers compare as text", "StrComp", { I(10), I(9) }, "Integer -1" },
        { "StrComp Null", "StrComp", { Null(), S("a") }, "Null" },
    });
}

TEST_F(StringFunctions, ReplaceAndCase)
{
    // Replace returns the text from the start position on, so with start 3 only bXc is kept and
    // becomes b-c; a count of 1 replaces only the first X. Trim removes blanks only and keeps the
    // tab.
    checkRows({
        { "Replace all", "Replace", { S("aXbXc"), S("X"), S("-") }, "String a-b-c" },
        { "Replace text compare", "Replace", { S("aXbXc"), S("x"), S("-"), I(1), I(-1), I(1) },
            "String a-b-c" },
        { "Replace binary misses", "Replace", { S("aXbXc"), S("x"), S("-") }, "String aXbXc" },
        { "Replace count 1", "Replace", { S("aXbXc"), S("X"), S("-"), I(1), I(1) }, "String a-bXc" },
        { "Replace result starts at start", "Replace", { S("aXbXc"), S("X"), S("-"), I(3) }, "String b-c" },
        { "Replace omitted middle arguments", "Replace",
            { S("aXbXc"), S("x"), S("-"), Missing(), Missing(), I(1) }, "String a-b-c" },
        { "Replace empty find", "Replace", { S("abc"), S(""), S("-") }, "String abc" },
        { "Replace with nothing", "Replace", { S("a-b-c"), S("-"), S("") }, "String abc" },
        { "Replace start past the end", "Replace", { S("abc"), S("b"), S("x"), I(4) }, "String " },
        { "Replace of Null", "Replace", { Null(), S("a"), S("b") }, "error 94" },
        { "Replace start 0", "Replace", { S("abc"), S("b"), S("x"), I(0) }, "error 5" },
        { "Replace count -2", "Replace", { S("abc"), S("b"), S("x"), I(1), I(-2) }, "error 5" },
        { "UCase", "UCase", { S("aBc1ä") }, "String ABC1Ä" },
        { "LCase", "LCase", { S("aBC") }, "String abc" },
        { "LCase Null", "LCase", { Null() }, "Null" },
        { "Trim blanks only", "Trim", { S("  a b  ") }, "String a b" },
        { "Trim keeps tabs", "Trim", { S("\ta ") }, "String \ta" },
        { "LTrim", "LTrim", { S("  a  ") }, "String a  " },
        { "RTrim", "RTrim", { S("  a  ") }, "String   a" },
        { "Trim Null", "Trim", { Null() }, "Null" },
        { "StrReverse", "StrReverse", { S("abc") }, "String cba" },
        { "StrReverse Null", "StrReverse", { Null() }, "error 94" },
    });
}

// Escape keeps letters, digits and @*_+-./, writes other characters up to 255 as %XX and larger
// ones as %uXXXX. Unescape leaves a % alone unless enough hex digits follow it. Hex and Oct show a
// negative Integer in 16 bits and a negative Long in 32, and 4294967296 is past the Long range.
TEST_F(StringFunctions, BuildingText)
{
    // String repeats the first character of a text, or a code taken modulo 256, so 321 gives 65,
    // which is A. Chr and Asc use the Windows-1252 code page, where the euro sign is 128. AscW
    // gives the euro sign's UTF-16 code, 8364, and AscB gives its low byte, 172. LenB counts two
    // bytes per character.
    checkRows({
        { "Space", "Space", { I(3) }, "String    " },
        { "Space negative", "Space", { I(-1) }, "error 5" },
        { "String of a text's first character", "String", { I(3), S("xy") }, "String xxx" },
        { "String of a code", "String", { I(2), I(65) }, "String AA" },
        { "String codes wrap at 256", "String", { I(2), I(321) }, "String AA" },
        { "String of Null", "String", { I(2), Null() }, "Null" },
        { "String of empty text", "String", { I(2), S("") }, "error 5" },
        { "String negative", "String", { I(-1), S("a") }, "error 5" },
        { "Chr", "Chr", { I(65) }, "String A" },
        { "Chr Windows-1252", "Chr", { I(128) }, "String €" },
        { "Chr Latin-1 range", "Chr", { I(233) }, "String é" },
        { "Chr 256", "Chr", { I(256) }, "error 5" },
        { "Chr Null", "Chr", { Null() }, "error 94" },
        { "ChrW", "ChrW", { I(8364) }, "String €" },
        { "ChrW beyond 65535", "ChrW", { L(65536) }, "error 5" },
        { "Asc", "Asc", { S("Abc") }, "Integer 65" },
        { "Asc Windows-1252", "Asc", { S("€") }, "Integer 128" },
        { "Asc outside the code page", "Asc", { S("α") }, "Integer 63" },
        { "Asc empty", "Asc", { S("") }, "error 5" },
        { "Asc Null", "Asc", { Null() }, "error 94" },
        { "Escape", "Escape", { S("a b+c/é€%") }, "String a%20b+c/%E9%u20AC%25" },
        { "Escape keeps @*_-.", "Escape", { S("x@y*z_1-2.3") }, "String x@y*z_1-2.3" },
        { "Escape Null", "Escape", { Null() }, "Null" },
        { "Unescape", "Unescape", { S("a%20b%u20ac%E9") }, "String a b€é" },
        { "Unescape keeps a stray %", "Unescape", { S("100% %zz %u12 %4") }, "String 100% %zz %u12 %4" },
        { "Unescape Null", "Unescape", { Null() }, "Null" },
        { "LenB", "LenB", { S("abc") }, "Long 6" },
        { "LenB Null", "LenB", { Null() }, "Null" },
        { "AscB", "AscB", { S("€") }, "Integer 172" },
        { "AscB empty", "AscB", { S("") }, "error 5" },
        { "AscW", "AscW", { S("€") }, "Integer 8364" },
        { "AscW is a signed Integer", "AscW", { S("\xEF\xBF\xBF") }, "Integer -1" },
        { "Hex", "Hex", { I(255) }, "String FF" },
        { "Hex of a negative Integer: 16 bits", "Hex", { I(-1) }, "String FFFF" },
        { "Hex of a negative Long: 32 bits", "Hex", { L(-1) }, "String FFFFFFFF" },
        { "Hex rounds half to even", "Hex", { D(2.5) }, "String 2" },
        { "Hex of Empty", "Hex", { Variant() }, "String 0" },
        { "Hex of Null", "Hex", { Null() }, "Null" },
        { "Hex beyond Long", "Hex", { D(4294967296.0) }, "error 6" },
        { "Oct", "Oct", { I(8) }, "String 10" },
        { "Oct of -1", "Oct", { I(-1) }, "String 177777" },
    });
}

TEST_F(StringFunctions, SplitJoinFilter)
{
    // Split keeps the empty parts between adjacent delimiters, and with a limit of 2 it leaves the
    // rest, b,c, in the last part; an empty delimiter returns the whole text as one part. Join
    // separates with one blank by default. Filter keeps the elements containing the text, or with
    // False those that do not, and text compare lets A match both apple and Banana.
    checkRows({
        { "Split keeps empty parts", "Split", { S("a,b,,c"), S(",") }, "String() [a|b||c]" },
        { "Split on blanks by default", "Split", { S("a b") }, "String() [a|b]" },
        { "Split of empty text", "Split", { S("") }, "String() []" },
        { "Split with a limit", "Split", { S("a,b,c"), S(","), I(2) }, "String() [a|b,c]" },
        { "Split text compare", "Split", { S("aXbxc"), S("x"), I(-1), I(1) }, "String() [a|b|c]" },
        { "Split on empty delimiter", "Split", { S("abc"), S("") }, "String() [abc]" },
        { "Split of Null", "Split", { Null() }, "error 94" },
        { "Join", "Join", { List({ S("a"), S("b") }), S("-") }, "String a-b" },
        { "Join numbers with blanks", "Join", { List({ I(1), D(2.5) }) }, "String 1 2.5" },
        { "Join of no array", "Join", { S("abc") }, "error 13" },
        { "Filter", "Filter", { List({ S("apple"), S("Banana"), S("cherry") }), S("an") },
            "String() [Banana]" },
        { "Filter excluding", "Filter", { List({ S("apple"), S("Banana"), S("cherry") }), S("an"), B(false) },
            "String() [apple|cherry]" },
        { "Filter text compare", "Filter",
            { List({ S("apple"), S("Banana"), S("cherry") }), S("A"), B(true), I(1) },
            "String() [apple|Banana]" },
    });
}

TEST_F(StringFunctions, NamesIgnoreCase)
{
    // findBuiltin looks names up without regard to case: two spellings give the same entry, and an
    // unknown name gives nullptr.
    EXPECT_NE(vbs::findBuiltin(QStringLiteral("instrrev")), nullptr);
    EXPECT_EQ(vbs::findBuiltin(QStringLiteral("INSTR")), vbs::findBuiltin(QStringLiteral("InStr")));
    EXPECT_EQ(vbs::findBuiltin(QStringLiteral("NoSuchFunction")), nullptr);
}

} // namespace
