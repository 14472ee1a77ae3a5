// Errors: numbers, texts and positions; On Error Resume Next; Err.
#include "ScriptTable.h"

namespace {

TEST(VbsErrors, RuntimeErrorsCarryNumberTextAndLine)
{
    expectScripts({
        { "WScript.Echo 1\nx = Array(1)(5)", "1\nerror 9: Subscript out of range (line 2)" },
        { "Dim a(2)\na(3) = 1", "error 9: Subscript out of range (line 2)" },
        { "x = CInt(\"x\")", "error 13: Type mismatch (line 1)" },
        { "x = CInt(40000)", "error 6: Overflow (line 1)" },
        { "x = Len(Null) + Null: y = Left(Null, 1): z = CStr(Null)",
            "error 94: Invalid use of Null (line 1)" },
        { "Set d = CreateObject(\"No.Such\")", "error 429: ActiveX component can't create object (line 1)" },
        { "Undefined 1, 2", "error 13: Type mismatch (line 1)" },
        { "Sub P\n x = 1 / 0\nEnd Sub\nP", "error 11: Division by zero (line 2)" },
    });
}

TEST(VbsErrors, CompilationErrorsStopBeforeAnythingRuns)
{
    expectScripts({
        { "WScript.Echo 1\nx = (1 + 2", "error 1006: Expected ')' (line 2)" },
        { "WScript.Echo 1\nIf x Then\nx = 1", "error 1014: Expected 'End' (line 3)" },
        { "WScript.Echo 1\nFor i = 1\nNext", "error 1013: Expected 'To' (line 2)" },
        { "WScript.Echo 1\nx = 1 +", "error 1023: Expected expression (line 2)" },
        { "WScript.Echo 1 2", "error 1025: Expected end of statement (line 1)" },
        { "WScript.Echo 1\nNext", "error 1055: Unexpected 'Next' (line 2)" },
        { "x = 1\nOption Explicit", "error 1024: Expected statement (line 2)" },
        { "Dim a(n)", "error 1026: Expected integer constant (line 1)" },
        { "Const c = x", "error 1045: Expected literal constant (line 1)" },
    });
}

TEST(VbsErrors, OptionExplicit)
{
    // The first row prints 1 before failing, so an undeclared name is caught when its statement
    // runs. Constants, built-in ones such as vbCrLf included, need no Dim, and assigning a Const
    // fails even without Option Explicit.
    expectScripts({
        { "Option Explicit\nDim a: a = 1: WScript.Echo a\nb = 2",
            "1\nerror 500: Variable is undefined (line 3)" },
        { "Option Explicit\nSub P: Dim l: l = 1: m = 2: End Sub\nP",
            "error 500: Variable is undefined (line 2)" },
        { "Option Explicit\nConst K = 3\nWScript.Echo K, vbCrLf = Chr(13) & Chr(10)", "3 True" },
        { "Const K = 3\nK = 4", "error 501: Illegal assignment (line 2)" },
    });
}

TEST(VbsErrors, OnErrorResumeNext)
{
    // Under Resume Next the failing statement is skipped, and Err keeps its number, description
    // and source until Err.Clear or On Error GoTo 0. An error in a Sub without a handler leaves
    // that Sub at once. A handler set inside a Sub ends with it. A failing If condition runs the
    // Then branch, and at i = 2 only the division is skipped, so s still gets 2.
    expectScripts({
        { "On Error Resume Next\nx = 1 / 0\nWScript.Echo \"go on\", Err.Number, Err.Description, Err.Source",
            "go on 11 Division by zero Microsoft VBScript runtime error" },
        { "On Error Resume Next\nx = 1 / 0\nErr.Clear\nWScript.Echo Err.Number, \"[\" & Err.Description & "
          "\"]\"",
            "0 []" },
        { "On Error Resume Next\nx = 1 / 0\nOn Error GoTo 0\nWScript.Echo Err.Number\ny = 1 / "
          "0\nWScript.Echo \"no\"",
            "0\nerror 11: Division by zero (line 5)" },
        { "Sub Inner: Err.Raise 5: WScript.Echo \"skipped\": End Sub\nOn Error Resume "
          "Next\nInner\nWScript.Echo \"after\", Err.Number",
            "after 5" },
        { "Sub Guarded\n On Error Resume Next\n x = 1 / 0\n WScript.Echo \"inside\", Err.Number\nEnd "
          "Sub\nGuarded\nx = 1 / 0",
            "inside 11\nerror 11: Division by zero (line 7)" },
        { "On Error Resume Next\nIf 1 / 0 Then WScript.Echo \"then branch\" Else WScript.Echo \"else\"",
            "then branch" },
        { "On Error Resume Next\nFor i = 1 To 3: x = 1 / (i - 2): s = s & i: Next\nWScript.Echo s", "123" },
    });
}

TEST(VbsErrors, ErrObject)
{
    // Raising only a number fills in the standard text, and Err alone prints its number.
    // vbObjectError + 1 is -2147221503, which has no known text. Err.Number can be assigned
    // directly, and Raise 0 is itself error 5.
    expectScripts({
        { "On Error Resume Next\nErr.Raise 1000, \"mine\", \"my text\"\nWScript.Echo Err.Number, Err.Source, "
          "Err.Description",
            "1000 mine my text" },
        { "On Error Resume Next\nErr.Raise 9\nWScript.Echo Err, Err.Description",
            "9 Subscript out of range" },
        { "On Error Resume Next\nErr.Raise vbObjectError + 1\nWScript.Echo Err.Number, Err.Description",
            "-2147221503 Unknown runtime error" },
        { "Err.Raise 1000, \"mine\", \"my text\"", "error 1000: my text (line 1)" },
        { "Err.Number = 5: WScript.Echo Err.Number: Err.Clear: WScript.Echo Err.Number", "5\n0" },
        { "Err.Raise 0", "error 5: Invalid procedure call or argument (line 1)" },
    });
}

TEST(VbsErrors, RunawayNestingEndsInOutOfStackSpace)
{
    const QString longSum = QStringLiteral("x = 1") + QStringLiteral(" + 1").repeated(2500);
    // longSum has 2501 operands on one line. The 1 of the first line never prints, so the depth
    // limit is reached while compiling, not while running.
    EXPECT_EQ(runScriptForTest(QStringLiteral("WScript.Echo 1\n") + longSum),
        QStringLiteral("error 28: Out of stack space (line 2)"));
    // Each Eval of s evaluates the same Eval(s) again, and Execute t runs the same Execute, so
    // both recurse until error 28. The unclosed parentheses end in error 28 rather than a missing
    // ')'.
    expectScripts({
        { "s = \"Eval(s)\": x = Eval(s)", "error 28: Out of stack space (line 1)" },
        { "t = \"Execute t\": Execute t", "error 28: Out of stack space (line 1)" },
        { "x = "
          "(((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((("
          "((("
          "(((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((("
          "((1",
            "error 28: Out of stack space (line 1)" },
    });
}

} // namespace
