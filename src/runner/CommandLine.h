#pragma once

#include <QString>

// The result of expanding a program's command line.
struct ExpandedCommand {
    QString command;
    // "Invalid filename! No '%f' allowed." when the base name holds "%f"
    // (the command then keeps its "%f"); empty otherwise. The caller shows
    // it in a box and goes on.
    QString error;
};

// Replaces "%f" by the target's base name (file name without folder and
// extension) and "%n" by the editor's line number; any other "%" stays.
//
// The result is split into arguments by QProcess::splitCommand and never
// given to a shell, and the base name always ends up inside exactly the
// argument the placeholder stood in: quotes in it are written as the
// splitter's literal quote ("""), and where %f stands outside double quotes
// a name with blanks or quotes is wrapped in them. A name without blanks
// and quotes is inserted as it is.
ExpandedCommand ExpandCommandLine(const QString &command, const QString &baseName, int lineNumber);

// The program file named by a command line: its first argument as the
// line is split for starting (a double-quoted name may hold blanks). On
// Windows ".exe" is appended when the name does not end in it.
QString ProgramFileOf(const QString &text);

// The program file a command line starts, as a full path: a name with a
// folder part is taken relative to folder, a bare name is looked up on
// PATH. Empty when no such file exists.
QString FindProgramFile(const QString &command, const QString &folder);

// The program name of the entry "View PDF (internal)": no program by that
// name is started; the main window's PDF pane shows the file it names.
inline constexpr char InternalPdfViewer[] = "tavrel:pdfview";

// The file an expanded command line of the internal viewer names, made
// absolute against folder; empty when the line starts another program.
QString InternalPdfFile(const QString &expandedCommand, const QString &folder);
