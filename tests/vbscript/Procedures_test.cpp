// Procedures: calls with and without parentheses, ByRef and ByVal,
// functions, recursion, Exit, GetRef, Execute, ExecuteGlobal, Eval.
#include "ScriptTable.h"

namespace {

TEST(VbsProcedures, CallForms)
{
    // Without Call, parentheses around one argument only make it an expression: P (5), 6 passes 5
    // and 6, P 7, (8) + 1 passes 9, and P (1) + 1 passes 2, while P(1, 2) is a compile error.
    // F(100) recurses down to 0, summing 1 to 100 = 5050. An omitted middle argument arrives as an
    // Error value of VarType 10.
    expectScripts({
        { "Sub P(a, b): WScript.Echo a & \"-\" & b: End Sub\nP 1, 2\nCall P(3, 4)\nP (5), 6\nP 7, (8) + 1",
            "1-2\n3-4\n5-6\n7-9" },
        { "Sub P(a, b): End Sub\nP(1, 2)", "error 1044: Cannot use parentheses when calling a Sub (line 2)" },
        { "Sub P(a): WScript.Echo a: End Sub\nP(1)\nP (1) + 1", "1\n2" },
        { "Sub P(a): End Sub\nP 1, 2",
            "error 450: Wrong number of arguments or invalid property assignment (line 2)" },
        { "Function F: F = 5: End Function\nWScript.Echo F, F(), F + 1", "5 5 6" },
        { "Sub P: WScript.Echo \"p\": End Sub\nP\nCall P\nCall P()", "p\np\np" },
        { "Function F(n): If n = 0 Then F = 0 Else F = n + F(n - 1)\nEnd Function\nWScript.Echo F(100)",
            "5050" },
        { "Function F(): End Function\nWScript.Echo TypeName(F())", "Empty" },
        { "Sub P(a, b, c): WScript.Echo TypeName(b), VarType(b): End Sub\nP 1, , 3", "Error 10" },
    });
}

TEST(VbsProcedures, ByRefAndByVal)
{
    expectScripts({
        { "Sub Inc(x): x = x + 1: End Sub\nv = 1: Inc v: WScript.Echo v", "2" },
        { "Sub Inc(ByVal x): x = x + 1: End Sub\nv = 1: Inc v: WScript.Echo v", "1" },
        { "Sub Inc(x): x = x + 1: End Sub\nv = 1: Inc (v): WScript.Echo v", "1" },
        { "Sub Inc(x): x = x + 1: End Sub\nv = 1: Call Inc(v): WScript.Echo v", "2" },
        { "Sub Inc(x): x = x + 1: End Sub\nv = 1: Call Inc((v)): WScript.Echo v", "1" },
        { "Sub Inc(x): x = x + 1: End Sub\nv = 1: Inc v + 0: WScript.Echo v", "1" },
        { "Sub Inc(x): x = x + 1: End Sub\na = Array(1, 2): Inc a(1): WScript.Echo a(1)", "3" },
        { "Sub Inc(x): x = x + 1: End Sub\nDim m(1, 1): Inc m(1, 1): Inc m(1, 1): WScript.Echo m(1, 1)",
            "2" },
        { "Function Twice(x): x = x * 2: Twice = x: End Function\nv = 3: w = Twice(v): WScript.Echo v, w",
            "6 6" },
        { "Sub Swap(a, b): t = a: a = b: b = t: End Sub\nx = 1: y = 2: Swap x, y: WScript.Echo x, y", "2 1" },
        { "Sub Fill(arr): arr(0) = \"set\": End Sub\nb = Array(0): Fill b: WScript.Echo b(0)", "set" },
        { "Sub Fill(ByVal arr): arr(0) = \"set\": End Sub\nb = Array(0): Fill b: WScript.Echo b(0)", "0" },
        { "Class Box: Public V: End Class\nSub Inc(x): x = x + 1: End Sub\nSet c = New Box: c.V = 1: Inc "
          "c.V: WScript.Echo c.V",
            "1" },
        { "Sub Grow(arr): ReDim arr(3): End Sub\nDim a(): Grow a: WScript.Echo UBound(a)", "3" },
        // A copy of a fixed-size array is dynamic: it may be resized, the original stays.
        { "Dim a(2): a(0) = \"x\": b = a: ReDim Preserve b(4): b(4) = 1\nWScript.Echo UBound(a), UBound(b), b(0)",
            "2 4 x" },
        { "Sub Grow(ByVal arr): ReDim Preserve arr(5): WScript.Echo UBound(arr): End Sub\nDim a(1): Grow a: "
          "WScript.Echo UBound(a)",
            "5\n1" },
        { "Function Copy: Dim f(1): Copy = f: End Function\nc = Copy: ReDim c(3): WScript.Echo UBound(c)", "3" },
        { "Dim a(1): ReDim a(3)", "error 10: This array is fixed or temporarily locked (line 1)" },
        { "Sub P(x): ReDim a(5): End Sub\nReDim a(1): P a(0)",
            "error 10: This array is fixed or temporarily locked (line 1)" },
    });
}

TEST(VbsProcedures, ScopeAndLocals)
{
    expectScripts({
        { "x = 1\nSub P: x = 2: End Sub\nP: WScript.Echo x", "2" },
        { "x = 1\nSub P: Dim x: x = 2: End Sub\nP: WScript.Echo x", "1" },
        { "Sub P: y = 5: End Sub\nP: WScript.Echo IsEmpty(y)", "True" },
        { "Sub P\n Dim a(2): a(2) = c: c = c + 1: WScript.Echo a(2)\nEnd Sub\nP: P", "\n" },
        { "Sub P: WScript.Echo later: End Sub\nlater = \"seen\": P", "seen" },
        { "Function F(n): Dim local: local = local & n: F = local: End Function\nWScript.Echo F(1) & F(2)",
            "12" },
        { "Sub P: Exit Sub: WScript.Echo 1: End Sub\nP: WScript.Echo 2", "2" },
        { "Function F: F = 1: Exit Function: F = 2: End Function\nWScript.Echo F", "1" },
        { "Sub P(n): If n > 0 Then P n - 1\nEnd Sub\nP 100000", "error 28: Out of stack space (line 1)" },
        { "Sub P\nEnd Function", "error 1016: Expected 'Sub' (line 2)" },
        { "Sub P\n Sub Q\n End Sub\nEnd Sub", "error 1024: Expected statement (line 2)" },
        { "Dim a, a", "error 1041: Name redefined (line 1)" },
        { "Sub P: End Sub\nSub P: End Sub", "error 1041: Name redefined (line 2)" },
    });
}

TEST(VbsProcedures, GetRefExecuteAndEval)
{
    // GetRef finds "sum" for Sum, so names match regardless of case. Execute runs in the calling
    // scope: inside P it changes the local l to 2, and its Dim n stays local, so Eval("n + l") is
    // 5 + 2 = 7. ExecuteGlobal defines names at global scope even when called from a Sub, and a
    // later Function F there replaces the earlier one.
    expectScripts({
        { "Function Sum(a, b): Sum = a + b: End Function\nSet f = GetRef(\"sum\"): WScript.Echo f(1, 2)",
            "3" },
        { "Sub Hello(n): WScript.Echo \"hi \" & n: End Sub\nSet f = GetRef(\"Hello\"): f 5", "hi 5" },
        { "Set f = GetRef(\"Missing\")", "error 5: Invalid procedure call or argument (line 1)" },
        { "x = 4: WScript.Echo Eval(\"x * 2 = 8\"), Eval(\"Len(\"\"abc\"\")\")", "True 3" },
        { "Sub P: Dim l: l = 1: Execute \"l = l + 1: Dim n: n = 5\": WScript.Echo l, Eval(\"n + l\"): End "
          "Sub\nP",
            "2 7" },
        { "Execute \"y = 3\": WScript.Echo y", "3" },
        { "Sub P: ExecuteGlobal \"z = 9\": End Sub\nP: WScript.Echo z", "9" },
        { "ExecuteGlobal \"Function Twice(x): Twice = 2 * x: End Function\": WScript.Echo Twice(4)", "8" },
        { "Function F: F = 1: End Function\nExecuteGlobal \"Function F: F = 2: End Function\": WScript.Echo "
          "F",
            "2" },
        { "Execute \"x = \"", "error 1023: Expected expression (line 1)" },
    });
}

} // namespace
