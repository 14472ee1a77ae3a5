// The standard library seen from scripts: what a macro writes, run by the
// engine, with the printed result.
#include "ScriptRunner.h"
#include "stdlib_support.h"

#include <QTemporaryDir>

using namespace stdlibtest;

namespace {

class Scripts : public CLocale { };

struct ScriptCase {
    const char *label;
    const char *source;
    const char *output;
};

// Runs each script and compares its whole printed output with the expected text; the label names
// the failing case.
void checkScripts(const std::vector<ScriptCase> &cases)
{
    for (const ScriptCase &c : cases)
        EXPECT_EQ(runScriptForTest(QString::fromUtf8(c.source)), QString::fromUtf8(c.output)) << c.label;
}

TEST_F(Scripts, FunctionsAndConstants)
{
    // Several arguments to WScript.Echo print separated by one blank, and a runtime error prints
    // its number, message and script line. DateSerial(2024, 2, 30) rolls past the 29 days of
    // February to March 1, and DateAdd turns 1/31 into 2/29. Round takes halves to even, while Int
    // floors and Fix truncates, so -2.5 gives -3 and -2.
    checkScripts({
        { "string functions", "WScript.Echo UCase(Left(\"hello\", 1)) & Mid(\"hello\", 2), Len(\"abc\")",
            "Hello 3" },
        { "omitted middle arguments", "WScript.Echo Replace(\"aXbx\", \"x\", \"-\", , , vbTextCompare)",
            "a-b-" },
        { "constants", "WScript.Echo Len(vbCrLf), vbTextCompare, vbYesNo + vbQuestion", "2 1 36" },
        { "Split and Join", "a = Split(\"c,b,a\", \",\") : WScript.Echo UBound(a), Join(a, \";\")",
            "2 c;b;a" },
        { "Null propagates", "WScript.Echo IsNull(Left(Null, 1)), IsNull(Len(Null))", "True True" },
        { "Mid with negative start", "x = Mid(\"abc\", -1)",
            "error 5: Invalid procedure call or argument (line 1)" },
        { "CInt overflow", "x = CInt(40000)", "error 6: Overflow (line 1)" },
        { "Null to a number", "x = Space(Null)", "error 94: Invalid use of Null (line 1)" },
        { "On Error sees the number", "On Error Resume Next\nx = CLng(\"abc\")\nWScript.Echo Err.Number",
            "13" },
        { "TypeName and VarType", "WScript.Echo TypeName(1), TypeName(\"\"), VarType(Split(\"a\"))",
            "Integer String 8200" },
        { "dates", "d = DateSerial(2024, 2, 30) : WScript.Echo d, Weekday(d), MonthName(Month(d))",
            "3/1/2024 6 March" },
        { "DateAdd", "WScript.Echo DateAdd(\"m\", 1, #1/31/2024#)", "2/29/2024" },
        { "FormatNumber", "WScript.Echo FormatNumber(1234.5, 2), FormatPercent(0.25, 0)", "1,234.50 25%" },
        { "Round and Int", "WScript.Echo Round(2.5), Round(3.5), Int(-2.5), Fix(-2.5)", "2 4 -3 -2" },
        { "Array bounds", "Dim a(3, 5)\nWScript.Echo UBound(a), UBound(a, 2), LBound(a)", "3 5 0" },
    });
}

TEST_F(Scripts, Dictionary)
{
    checkScripts({
        { "add, count, default member",
            "Set d = CreateObject(\"Scripting.Dictionary\")\n"
            "d.Add \"a\", 1 : d(\"b\") = 2 : d.Item(\"a\") = d(\"a\") + 10\n"
            "WScript.Echo d.Count, d(\"a\"), d.Exists(\"b\"), TypeName(d)",
            "2 11 True Dictionary" },
        { "For Each walks keys in order",
            "Set d = CreateObject(\"Scripting.Dictionary\")\n"
            "d.Add \"z\", 1 : d.Add \"a\", 2 : d.Add 3, 3\n"
            "For Each k In d : s = s & k & \"=\" & d(k) & \" \" : Next\nWScript.Echo s",
            "z=1 a=2 3=3 " },
        { "duplicate key", "Set d = CreateObject(\"Scripting.Dictionary\")\nd.Add \"a\", 1\nd.Add \"a\", 2",
            "error 457: This key is already associated with an element of this collection (line 3)" },
        { "Keys and Items are arrays",
            "Set d = CreateObject(\"Scripting.Dictionary\")\nd(\"x\") = 1 : d(\"y\") = 2\n"
            "k = d.Keys : WScript.Echo Join(k, \",\"), UBound(d.Items)",
            "x,y 1" },
        { "text compare mode",
            "Set d = CreateObject(\"Scripting.Dictionary\")\nd.CompareMode = vbTextCompare\n"
            "d(\"Key\") = 1 : WScript.Echo d.Exists(\"KEY\"), d(\"kEy\")",
            "True 1" },
        { "one call site, objects of several kinds",
            "Class Bag : Public Count : End Class\n"
            "Function CountOf(o) : CountOf = o.Count : End Function\n"
            "Sub Put(o, k, v) : o(k) = v : End Sub\n"
            "Set d = CreateObject(\"Scripting.Dictionary\") : Set b = New Bag : b.Count = 7\n"
            "Set re = New RegExp : re.Pattern = \"a\" : re.Global = True\n"
            "Put d, \"x\", 1 : Put d, \"y\", 2\n"
            "WScript.Echo CountOf(d), CountOf(b), CountOf(re.Execute(\"aaa\")), CountOf(d)\n"
            "x = CountOf(re)",
            "2 7 3 2\nerror 438: Object doesn't support this property or method (line 2)" },
        { "arguments keep their values",
            "Set d = CreateObject(\"Scripting.Dictionary\")\nk = \"a\" : v = \"b\"\n"
            "d.Add k, v : d.Item(k) = v : d(k) = v : WScript.Echo k, v, d(k), d.COUNT, d.item(\"a\")",
            "a b b 1 b" },
    });
}

TEST_F(Scripts, RegExp)
{
    // The C++ escapes leave the pattern \\label\{([^}]*)\} in the script, which matches a literal
    // \label{...}. The second match starts after the 9 characters of \label{a} and the 3 of " x ",
    // at 12.
    checkScripts({
        { "Execute with submatches",
            "Set re = New RegExp\nre.Pattern = \"\\\\label\\{([^}]*)\\}\"\nre.Global = True\n"
            "For Each m In re.Execute(\"\\label{a} x \\label{b}\") : s = s & m.SubMatches(0) & m.FirstIndex "
            "& \" \" : Next\n"
            "WScript.Echo s",
            "a0 b12 " },
        { "Replace",
            "Set re = New RegExp\nre.Pattern = \"(\\w+)@(\\w+)\"\nWScript.Echo re.Replace(\"me@host\", \"$2 "
            "at $1\")",
            "host at me" },
        { "Test ignoring case",
            "Set re = New RegExp\nre.Pattern = \"^abc$\"\nre.IgnoreCase = True\nWScript.Echo "
            "re.Test(\"ABC\")",
            "True" },
        { "Count of matches",
            "Set re = New RegExp\nre.Pattern = \"\\S+\"\nre.Global = True\nWScript.Echo re.Execute(\"one two "
            " three\").Count",
            "3" },
    });
}

TEST_F(Scripts, TextFileLoop)
{
    // The temporary directory is removed when dir goes out of scope.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The directory path takes the place of %1 before the run. The file gets three lines of 6
    // characters each, so its size less three line breaks is 18.
    const QString script = QStringLiteral("Set fso = CreateObject(\"Scripting.FileSystemObject\")\n"
                                          "p = fso.BuildPath(\"%1\", \"list.txt\")\n"
                                          "Set f = fso.CreateTextFile(p)\n"
                                          "For i = 1 To 3 : f.WriteLine \"line \" & i : Next\n"
                                          "f.Close\n"
                                          "Set f = fso.OpenTextFile(p)\n"
                                          "Do Until f.AtEndOfStream : s = s & f.ReadLine & \";\" : Loop\n"
                                          "f.Close\n"
                                          "WScript.Echo s, fso.GetFile(p).Size - 3 * Len(vbNewLine)\n"
                                          "Set f = fso.OpenTextFile(p, 1)\n"
                                          "f.ReadAll\n"
                                          "f.ReadLine\n");
    EXPECT_EQ(runScriptForTest(script.arg(dir.path())),
        "line 1;line 2;line 3; 18\nerror 62: Input past end of file (line 12)");
}

} // namespace
