// Control flow: If, Select Case, For, For Each, Do, While, With, Exit.
#include "ScriptTable.h"

namespace {

TEST(VbsControlFlow, IfForms)
{
    expectScripts({
        { "x = 2\nIf x = 1 Then\n WScript.Echo 1\nElseIf x = 2 Then\n WScript.Echo 2\nElse\n WScript.Echo "
          "3\nEnd If",
            "2" },
        { "If 1 > 2 Then WScript.Echo \"a\" Else WScript.Echo \"b\": WScript.Echo \"c\"", "b\nc" },
        { "If True Then WScript.Echo \"a\": WScript.Echo \"b\"", "a\nb" },
        { "If False Then WScript.Echo \"a\": WScript.Echo \"b\"\nWScript.Echo \"c\"", "c" },
        { "If True Then\nElse\n WScript.Echo 1\nEnd If\nWScript.Echo 2", "2" },
        { "If \"True\" Then WScript.Echo \"string condition\"", "string condition" },
        { "If \"x\" Then WScript.Echo 1", "error 13: Type mismatch (line 1)" },
        { "If True Then\n WScript.Echo 1", "error 1014: Expected 'End' (line 2)" },
    });
}

TEST(VbsControlFlow, SingleLineIfClosedOnItsLine)
{
    expectScripts({
        { "If 1 = 1 Then WScript.Echo \"a\" Else WScript.Echo \"b\" End If\nWScript.Echo \"next\"",
            "a\nnext" },
        { "If 1 = 2 Then WScript.Echo \"a\" Else WScript.Echo \"b\" End If", "b" },
        { "If True Then x = 1: y = 2 End If: WScript.Echo x + y", "3" },
        { "For i = 1 To 3: If i = 2 Then WScript.Echo i End If: Next", "2" },
    });
}

TEST(VbsControlFlow, SelectCase)
{
    expectScripts({
        { "For Each v In Array(1, 3, 5, \"b\")\nSelect Case v\nCase \"a\", \"b\": WScript.Echo \"letter\"\n"
          "Case 1, 2: WScript.Echo \"low\"\nCase 3 + 0, 4\n WScript.Echo \"mid\"\nCase Else: WScript.Echo "
          "\"other\"\n"
          "End Select\nNext",
            "low\nmid\nother\nletter" },
        { "Select Case Null\nCase Null: WScript.Echo \"null\"\nCase Else: WScript.Echo \"else\"\nEnd Select",
            "else" },
        { "Select Case 1\nCase 2: WScript.Echo 2\nEnd Select\nWScript.Echo \"none\"", "none" },
    });
}

TEST(VbsControlFlow, SelectCaseOnTextWithNumericCases)
{
    // As "=": a numeric text matches the number; other text matches no number.
    expectScripts({
        { "For Each v In Array(\"b\", \"2\", \"\", 1)\nSelect Case v\nCase 1: WScript.Echo \"one\"\n"
          "Case 2: WScript.Echo \"two\"\nCase \"b\": WScript.Echo \"bee\"\nCase Else: WScript.Echo \"else\"\n"
          "End Select\nNext",
            "bee\ntwo\nelse\none" },
        { "Select Case \"x\": Case 1, -2.5: WScript.Echo 1: Case Else: WScript.Echo \"no\": End Select", "no" },
    });
}

TEST(VbsControlFlow, ForLoops)
{
    expectScripts({
        { "For i = 1 To 3: s = s & i: Next: WScript.Echo s, i", "123 4" },
        { "For i = 10 To 1 Step -4: s = s & i & \",\": Next: WScript.Echo s", "10,6,2," },
        { "For i = 0 To 1 Step 0.25: s = s & i & \" \": Next: WScript.Echo s", "0 0.25 0.5 0.75 1 " },
        { "For i = 1 To 0: WScript.Echo \"never\": Next: WScript.Echo i", "1" },
        { "n = 3: For i = 1 To n: n = 10: c = c + 1: Next: WScript.Echo c", "3" },
        { "For i = 1 To 10: If i = 4 Then Exit For\nNext: WScript.Echo i", "4" },
        { "For i = 32766 To 32768: WScript.Echo TypeName(i): Next", "Integer\nInteger\nLong" },
        { "For i = 2147483646 To 2147483647: n = n + 1: Next: WScript.Echo n, TypeName(i), i",
            "2 Double 2147483648" },
        { "For i = 1 To 10 Step 4: WScript.Echo i & TypeName(i): Next", "1Integer\n5Integer\n9Integer" },
        { "For i = 1 To 3\n For j = 1 To 3\n  If j = 2 Then Exit For\n  c = c + 1\n Next\nNext\nWScript.Echo "
          "c, i, j",
            "3 4 2" },
    });
}

TEST(VbsControlFlow, ForEach)
{
    expectScripts({
        { "For Each x In Array(\"a\", \"b\"): s = s & x: Next: WScript.Echo s", "ab" },
        { "Dim m(1, 1): m(0, 0) = 1: m(1, 0) = 2: m(0, 1) = 3: m(1, 1) = 4\nFor Each x In m: s = s & x: "
          "Next\nWScript.Echo s",
            "1234" },
        { "a = Array(1, 2): For Each x In a: a(1) = 9: s = s & x: Next: WScript.Echo s, a(1)", "12 9" },
        { "a = Array(1, 2, 3): For Each x In a: x = 0: Next: WScript.Echo a(0)", "1" },
        { "For Each x In Array(): WScript.Echo \"never\": Next: WScript.Echo \"done\"", "done" },
        { "Set d = CreateObject(\"Scripting.Dictionary\"): d.Add \"k\", 1: d.Add \"l\", 2\n"
          "For Each k In d: s = s & k & d(k): Next: WScript.Echo s",
            "k1l2" },
        { "For Each x In 5: Next", "error 451: Object not a collection (line 1)" },
    });
}

TEST(VbsControlFlow, DoAndWhileLoops)
{
    expectScripts({
        { "Do While i < 3: i = i + 1: Loop: WScript.Echo i", "3" },
        { "Do Until i = 3: i = i + 1: Loop: WScript.Echo i", "3" },
        { "i = 5: Do: i = i + 1: Loop While i < 3: WScript.Echo i", "6" },
        { "i = 5: Do: i = i - 1: Loop Until i < 3: WScript.Echo i", "2" },
        { "Do: i = i + 1: If i = 4 Then Exit Do\nLoop: WScript.Echo i", "4" },
        { "While i < 4: i = i + 1: Wend: WScript.Echo i", "4" },
        { "Do While Null: WScript.Echo 1: Loop: WScript.Echo \"no\"", "no" },
        { "For i = 1 To 2\n Do\n  Exit For\n Loop\nNext\nWScript.Echo i", "1" },
        { "Exit Do", "error 1039: Invalid 'exit' statement (line 1)" },
        { "While True\n Exit Do\nWend", "error 1039: Invalid 'exit' statement (line 2)" },
        { "Do\nLoop While", "error 1023: Expected expression (line 2)" },
    });
}

TEST(VbsControlFlow, With)
{
    expectScripts({
        { "Class Pt: Public X, Y: End Class\nSet p = New Pt\nWith p\n .X = 1: .Y = .X + 1\nEnd "
          "With\nWScript.Echo p.X, p.Y",
            "1 2" },
        { "Class Pt: Public Inner: End Class\nSet a = New Pt: Set a.Inner = New Pt\n"
          "With a\n With .Inner\n  .Inner = 5\n End With\n WScript.Echo .Inner.Inner\nEnd With",
            "5" },
        { "WScript.Echo .x", "error 505: Invalid or unqualified reference (line 1)" },
        // A run-time error, so the lines before it run and On Error passes over it.
        { "WScript.Echo 1\n.x = 2", "1\nerror 505: Invalid or unqualified reference (line 2)" },
        { "On Error Resume Next\n.x = 1\nWScript.Echo Err.Number\nSub S: .y: End Sub\nErr.Clear: S: "
          "WScript.Echo Err.Number",
            "505\n505" },
        { "With 5\n .x = 1\nEnd With", "error 424: Object required (line 2)" },
    });
}

TEST(VbsControlFlow, SmallStatements)
{
    expectScripts({
        { "Randomize: Randomize 7: r = Rnd: WScript.Echo r >= 0 And r < 1", "True" },
        { "Stop: WScript.Echo \"after stop\"", "after stop" },
        { "Let x = 4: WScript.Echo x", "4" },
        { "Private p: Public q: p = 1: q = 2: WScript.Echo p + q", "3" },
        { "Class Box\n Public v\n Sub Run: Execute \"v = 5\": WScript.Echo v: End Sub\nEnd Class\nSet b = "
          "New Box: b.Run",
            "5" },
    });
}

} // namespace
