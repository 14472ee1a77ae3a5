#pragma once

#include <QString>

namespace vbs {

// A script error, thrown by value. number is VBScript's error number; line
// and column (1-based, 0 when unknown) are filled in by the interpreter
// where the error passes a statement.
struct ScriptError {
    int number = 0;
    QString description;
    QString source;
    int line = 0;
    int column = 0;
    // True for errors found while compiling, before anything ran.
    bool compilation = false;
};

// VBScript's message for an error number; "Unknown runtime error" when the
// number has no text of its own.
QString standardErrorText(int number);

// The texts VBScript puts in Err.Source.
QString runtimeErrorSource();
QString compilationErrorSource();

// Throws ScriptError with the number, its standard text and the runtime
// source.
[[noreturn]] void throwError(int number);
[[noreturn]] void throwError(int number, const QString &description);

// Error numbers used throughout the interpreter.
enum ErrorNumber {
    ErrInvalidCall = 5,
    ErrOverflow = 6,
    ErrOutOfMemory = 7,
    ErrSubscript = 9,
    ErrArrayLocked = 10,
    ErrDivisionByZero = 11,
    ErrTypeMismatch = 13,
    ErrOutOfStringSpace = 14,
    ErrOutOfStack = 28,
    ErrSubNotDefined = 35,
    ErrObjectNotSet = 91,
    ErrInvalidNull = 94,
    ErrObjectRequired = 424,
    ErrCannotCreateObject = 429,
    ErrNoSuchMember = 438,
    ErrArgumentNotOptional = 449,
    ErrWrongArgCount = 450,
    ErrNotACollection = 451,
    ErrUndefinedVariable = 500,
    ErrIllegalAssignment = 501,
    ErrUnqualifiedReference = 505,
    ErrClassNotDefined = 506,
    ErrSyntax = 1002,
};

} // namespace vbs
