// Comparisons: numbers, strings, Empty, Null, literals and objects.
#include "ScriptTable.h"

namespace {

TEST(VbsComparisons, NumbersStringsAndEmpty)
{
    expectScripts({
        { "WScript.Echo 1 < 2, 2 <= 2, 3 > 4, 1 <> 1, 1.5 = 1.5, 1 = 1.0",
            "True True False False True True" },
        { "WScript.Echo \"abc\" < \"abd\", \"B\" < \"a\", \"a\" = \"A\", \"\" < \"a\"",
            "True True False True" },
        { "WScript.Echo x = 0, x = \"\", Empty = Empty, x < 1", "True True True True" },
        { "WScript.Echo True = -1, False = 0, True < False", "True True True" },
        { "WScript.Echo #1/1/2000# < #1/2/2000#, #1/1/2000# = 36526", "True True" },
    });
}

TEST(VbsComparisons, VariablesOfDifferentTypes)
{
    // Two variables: a number is less than any string.
    expectScripts({
        { "a = \"10\": b = 10: WScript.Echo a = b, a > b, b < a", "False True True" },
        { "a = \"abc\": b = 5: WScript.Echo a > b", "True" },
        { "a = CStr(2): b = CInt(10): WScript.Echo a < b", "False" },
    });
}

TEST(VbsComparisons, LiteralGivesItsTypeToTheOtherSide)
{
    expectScripts({
        { "a = \"10\": WScript.Echo a = 10, 10 = a, a < 9", "True True False" },
        { "b = 10: WScript.Echo b = \"10\", \"10\" = b, b < \"9\"", "True True True" },
        { "a = \"x\": WScript.Echo a = 1", "error 13: Type mismatch (line 1)" },
        { "Select Case \"2\"\nCase 1: WScript.Echo \"one\"\nCase 2: WScript.Echo \"two\"\nEnd Select",
            "two" },
    });
}

TEST(VbsComparisons, OperatorsWrittenTheOtherWayRound)
{
    expectScripts({
        { "WScript.Echo 2 => 1, 1 => 1, 1 => 2, 1 =< 2, 2 =< 2, 3 =< 2, 1 >< 2, 1 >< 1",
            "True True False True True False True False" },
        { "a = 5: If a=>5 And a=<5 And Not a><5 Then WScript.Echo \"five\"", "five" },
    });
}

TEST(VbsComparisons, NullAndObjects)
{
    expectScripts({
        { "WScript.Echo Null = Null, 1 = Null, Null <> 1, IsNull(Null < 2)", "Null Null Null True" },
        { "If Null Then WScript.Echo \"yes\" Else WScript.Echo \"no\"", "no" },
        { "Set a = CreateObject(\"Scripting.Dictionary\"): Set b = a\n"
          "WScript.Echo a Is b, a Is Nothing, Nothing Is Nothing, Not a Is Nothing",
            "True False True True" },
        { "Class Box: Public Default Property Get V: V = 3: End Property: End Class\n"
          "Set c = New Box: WScript.Echo c = 3, c + 1, c > 2",
            "True 4 True" },
        { "Class Dd: End Class\nSet d = New Dd: x = (d = 1)",
            "error 438: Object doesn't support this property or method (line 2)" },
    });
}

} // namespace
