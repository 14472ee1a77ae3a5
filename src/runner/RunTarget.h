#pragma once

#include <QDateTime>
#include <QString>

// What the main window knows about the active document when a program runs.
struct RunRequest {
    QString activeFile; // the active document's file
    bool activeIsTeX = true; // a TeX document window (else a BibTeX window)
    int currentRow = 0; // the TeX window's caret row, from 1
    QString mainFile; // the project's main file of activeFile; empty when none
};

// The file a program runs on.
struct RunTarget {
    QString file; // becomes LastTarget
    bool mainFileChosen = false; // every modified document is to be saved first
    int lineNumber = 0; // for %n; 0 unless the active window is a TeX document
    QString folder; // with its trailing separator
    QString baseName; // file name without folder and without its last extension
    QString extension; // the last extension with its dot, or empty
};

// The project's main file unless there is none or forceCurrent is set
// (the entry's ForceCurrent), else the active document.
RunTarget ChooseRunTarget(const RunRequest &request, bool forceCurrent);

// The log a run left: folder + baseName + ".blg" when the command names
// BibTeX (in any case) and that file exists, whatever its age; else
// folder + baseName + ".log" when it exists and was written after
// startTime (a stale log of an earlier run is not taken). Extensions are
// tried in lower case, then upper case. Empty when there is none.
QString ChooseRunLog(const QString &folder, const QString &baseName, const QString &expandedCommand,
    const QDateTime &startTime);

// The log the "Log File" and "Errors" commands show for a document, and
// whether they are enabled (exactly when there is one). They look where the
// TeX programs write: at the project's main file F when the document has one
// (an included chapter shows its book's log), else at the document itself.
// The log is F's name up to its last dot (empty for a name without one)
// with ".blg" when the document is a .bib file and that file exists, else
// with ".log" when that exists, else none. Extensions are tried in lower,
// then upper case.
struct DocumentLog {
    QString file; // F: the file whose log was looked for
    QString log; // empty when there is none
};
DocumentLog LogFileOfDocument(const QString &documentFile, const QString &mainFile);

// "No logfile found for " + file + "."
QString NoLogFileText(const QString &documentFile);

// Which view the output pane shows after a run.
enum class OutputView {
    ErrorsTab, // the scan found entries
    HidePane, // nothing to show: no entries and fewer than 2 output lines
    ShellTab, // the program's output
};

OutputView ChooseOutputView(int entryCount, int outputLineCount);
