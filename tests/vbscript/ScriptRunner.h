#pragma once

// Runs VBScript source in tests on a mock host.
//
// runScriptForTest(source): a fresh engine runs the source as global code.
// The mock host offers the object `WScript` with `Echo` (arguments joined by
// blanks, one line per call, as tavrel-cli prints them), `MsgBox` records its
// prompt as a line too, `InputBox` answers with its default. The result is
// the printed lines joined with "\n" (no final line end); when the script
// fails, the last line is "error N: TEXT (line L)".
//
//   EXPECT_EQ(runScriptForTest("WScript.Echo Len(\"abc\")"), "3");
//
// evalForTest(expression): the text WScript.Echo prints for one expression,
// or "error N: TEXT (line 1)".
//
// Link the CMake target `tavrel_vbscript_testing` (built by
// tests/vbscript/CMakeLists.txt) to use them.

#include <QString>

QString runScriptForTest(const QString &source);
QString evalForTest(const QString &expression);
