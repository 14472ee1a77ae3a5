// Operators: precedence, result types, overflow promotion, Null.
#include "ScriptTable.h"

namespace {

TEST(VbsOperators, Precedence)
{
    expectScripts({
        { "WScript.Echo 2 + 3 * 4", "14" },
        { "WScript.Echo -2 ^ 2, 2 ^ -1, 2 ^ 3 ^ 2", "-4 0.5 64" },
        { "WScript.Echo 10 \\ 3 * 2, 10 Mod 4 \\ 2, 7 Mod 3 * 2", "1 0 1" },
        { "WScript.Echo 1 + 2 & 3 + 4", "37" },
        { "WScript.Echo Not 1 = 2, Not 0 And 1, 1 Or 2 And 0", "True 1 1" },
        { "WScript.Echo True Xor True Or True, False Imp False Eqv True", "False True" },
    });
}

TEST(VbsOperators, ArithmeticTypesAndPromotion)
{
    expectScripts({
        { "WScript.Echo 32767 + 1, TypeName(32767 + 1), TypeName(1 + 1)", "32768 Long Integer" },
        { "WScript.Echo 2147483647 + 1, TypeName(2147483647 + 1)", "2147483648 Double" },
        { "WScript.Echo TypeName(200 * 200), TypeName(CByte(200) + CByte(100)), TypeName(CByte(2) * "
          "CByte(3))",
            "Long Integer Byte" },
        { "WScript.Echo -(-32768), TypeName(-(-32768)), TypeName(-CByte(1))", "32768 Long Integer" },
        { "WScript.Echo 7 / 2, TypeName(4 / 2), TypeName(CSng(1) / 2)", "3.5 Double Single" },
        { "WScript.Echo 7 \\ 2, -7 \\ 2, 7.5 \\ 2, 6.5 \\ 2, TypeName(7 \\ 2)", "3 -3 4 3 Integer" },
        { "WScript.Echo 7 Mod 3, -7 Mod 3, 7 Mod -3, 5.5 Mod 3", "1 -1 1 0" },
        { "WScript.Echo True + True, TypeName(True + True), Empty + Empty, TypeName(Empty + 5)",
            "-2 Integer 0 Integer" },
        { "WScript.Echo TypeName(CCur(1) + 1), CCur(1.5) * 2, TypeName(#1/1/2000# + 1), #1/1/2000# + 1",
            "Currency 3 Date 1/2/2000" },
        { "WScript.Echo TypeName(#1/2/2000# - #1/1/2000#), #1/2/2000# - #1/1/2000#", "Double 1" },
        // The same rules with variables on both sides.
        { "a = 32767: b = 1: c = 2147483647: d = 0.5\n"
          "WScript.Echo TypeName(a + b), TypeName(c + b), TypeName(a * a), a / b, TypeName(b + d), c - -b, "
          "a Mod 10, TypeName(a \\ b), b < d, d = 0.5",
            "Long Double Long 32767 Double 2147483648 7 Integer False True" },
        { "a = 1E308: b = 10: x = a * b", "error 6: Overflow (line 1)" },
        { "a = 5: b = 0: x = a Mod b", "error 11: Division by zero (line 1)" },
    });
}

TEST(VbsOperators, StringsAndConcatenation)
{
    // + joins two strings but adds a number and numeric text, giving a Double. In the long row, -
    // binds tighter than &, so CLng(-2147483647) - 1 becomes -2147483648 before joining, and -0
    // prints as 0.
    expectScripts({
        { "WScript.Echo \"a\" + \"b\", \"1\" + \"2\", 1 + \"2\", TypeName(1 + \"2\")", "ab 12 3 Double" },
        { "WScript.Echo \"x\" & 1.5 & True & Empty", "x1.5True" },
        { "WScript.Echo \"a\" & Null, TypeName(Null & Null)", "a Null" },
        { "s = \"\": For i = 1 To 3: s = s & i: Next: WScript.Echo s, Len(s)", "123 3" },
        { "s = 5: s = s & \"x\": WScript.Echo s", "5x" },
        { "WScript.Echo -32768 & CByte(255) & \"|\" & CLng(-2147483647) - 1 & 0 & -0",
            "-32768255|-214748364800" },
        { "WScript.Echo TypeName(\"\" & 5), TypeName(5 & Empty), 5 & Null, Len(Empty & Empty)",
            "String String 5 0" },
    });
}

TEST(VbsOperators, NullPropagation)
{
    // And and Or return Null only when the known side cannot settle the result: False And Null is
    // False, True Or Null is True, and 0 And Null is Integer 0.
    expectScripts({
        { "WScript.Echo Null + 1, Null * 2, -Null, Not Null, Null \\ 2, Null Mod 2, Null ^ 2",
            "Null Null Null Null Null Null Null" },
        { "WScript.Echo True And Null, False And Null, True Or Null, False Or Null", "Null False True Null" },
        { "WScript.Echo Null Xor True, Null Eqv False, False Imp Null, True Imp Null",
            "Null Null True Null" },
        { "WScript.Echo 0 And Null, TypeName(0 And Null)", "0 Integer" },
    });
}

TEST(VbsOperators, LogicalOnNumbers)
{
    // On numbers these work bit by bit: 5 And 3 is 101 & 011 = 1, and Not 5 is -6. 12 Eqv 10 is
    // Not (12 Xor 10) = Not 6 = -7, and 12 Imp 10 is (Not 12) Or 10 = -13 Or 10 = -5.
    expectScripts({
        { "WScript.Echo 5 And 3, 5 Or 2, 5 Xor 1, Not 0, Not 5, 12 Eqv 10, 12 Imp 10", "1 7 4 -1 -6 -7 -5" },
        { "WScript.Echo TypeName(True And False), TypeName(True And 1), TypeName(CByte(1) Or CByte(2))",
            "Boolean Integer Byte" },
        { "WScript.Echo Not Empty, TypeName(Not Empty), Not \"1\"", "-1 Integer -2" },
    });
}

TEST(VbsOperators, Errors)
{
    // 0 / 0 is expected to fail as Overflow, not as Division by zero.
    expectScripts({
        { "x = 1 / 0", "error 11: Division by zero (line 1)" },
        { "x = 0 / 0", "error 6: Overflow (line 1)" },
        { "x = 5 \\ 0", "error 11: Division by zero (line 1)" },
        { "x = 5 Mod 0", "error 11: Division by zero (line 1)" },
        { "x = \"abc\" * 2", "error 13: Type mismatch (line 1)" },
        { "x = (-8) ^ 0.5", "error 5: Invalid procedure call or argument (line 1)" },
        { "x = 1E308 * 10", "error 6: Overflow (line 1)" },
        { "x = Array(1) + 1", "error 13: Type mismatch (line 1)" },
        { "x = 1 Is 2", "error 424: Object required (line 1)" },
    });
}

} // namespace
