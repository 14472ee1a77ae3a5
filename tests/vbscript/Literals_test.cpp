// Literals and the lexer: numbers, strings, dates, comments, continuation.
#include "ScriptTable.h"

namespace {

TEST(VbsLiterals, NumbersHaveVBScriptsTypes)
{
    // Integer literals take the smallest type that holds them: 32768 is Long and 2147483648 is
    // Double. &HFFFF fits in 16 bits and reads as Integer -1, while a trailing & makes it Long
    // 65535. 1.0 stays Double.
    expectScripts({
        { "WScript.Echo TypeName(1), TypeName(32767), TypeName(32768), TypeName(2147483648)",
            "Integer Integer Long Double" },
        { "WScript.Echo &HFF, &HFFFF, &HFFFF&, &O17, &H7FFFFFFF", "255 -1 65535 15 2147483647" },
        { "WScript.Echo 1.5, .5, 1E3, 1.5e-3, 2.5E+20", "1.5 0.5 1000 0.0015 2.5E+20" },
        { "WScript.Echo TypeName(1.0), TypeName(-32768), -32768", "Double Integer -32768" },
        // Too small to represent is 0; only too large is an invalid number.
        { "WScript.Echo 1e-94938484, TypeName(1e-400), 0.0000000001e-320, -1E-999999999999999999999",
            "0 Double 0 0" },
        { "x = 1e400", "error 1031: Invalid number (line 1)" },
    });
}

TEST(VbsLiterals, StringsDatesAndConstants)
{
    // A doubled quote inside a string gives one quote, and both date literal forms print in
    // month/day/year order.
    expectScripts({
        { "WScript.Echo \"say \"\"hi\"\"\"", "say \"hi\"" },
        { "WScript.Echo TypeName(#1/2/2003#), #1/2/2003#", "Date 1/2/2003" },
        { "WScript.Echo #2003-01-02 13:45:10#", "1/2/2003 1:45:10 PM" },
        { "WScript.Echo True, False, TypeName(Empty), TypeName(Null), TypeName(Nothing)",
            "True False Empty Null Nothing" },
    });
}

TEST(VbsLiterals, CommentsContinuationAndSeparators)
{
    // After REM the rest of the line is comment, the colon and Echo 2 included, so only 1 prints.
    // A trailing _ joins the next line.
    expectScripts({
        { "' a comment\nWScript.Echo 1 ' trailing\nREM another\nrem x: WScript.Echo 2", "1" },
        { "x = 1 + _\n  2\nWScript.Echo x", "3" },
        { "a = 1: b = 2: WScript.Echo a + b", "3" },
        { "wscript.ECHO \"case\"", "case" },
        { "Dim [my var]: [my var] = 4: WScript.Echo [my var]", "4" },
    });
}

TEST(VbsLiterals, BadTokensAreCompilationErrorsWithTheirLine)
{
    expectScripts({
        { "WScript.Echo 1\nx = \"open", "error 1033: Unterminated string constant (line 2)" },
        { "x = 1\n\ny = 3 $ 4", "error 1032: Invalid character (line 3)" },
        { "WScript.Echo 1\nx = 12abc", "error 1031: Invalid number (line 2)" },
    });
}

} // namespace
