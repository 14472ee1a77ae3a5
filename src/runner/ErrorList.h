#pragma once

#include "runner/LogEntry.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// The error list's logic over the scanner's entries: which entries each tab
// of the output pane shows, the column sort and finding an entry's file.
// The main window's tree only displays the result.

// The output pane's tab captions in order: "Shell", "Log", "Errors",
// "Warnings", then the eight category captions "Ref. Errors" to "Font Errors".
QStringList OutputTabCaptions();

// The entries tab (from 2 on) shows, in log order: tab 2 those whose
// category contains "Error", tab 3 the others, tabs 4 to 11 those whose
// category is the tab's caption. Empty for any other tab.
QList<LogEntry> FilterErrorList(const QList<LogEntry> &log, int tab);

// "Errors (" + n + ")" and "Warnings (" + n + ")": the captions of tabs 2
// and 3 after a scan.
QString ErrorsTabCaption(int errorCount);
QString WarningsTabCaption(int warningCount);

// Status panel texts of a scan.
QString ScanningLogText();
QString ScanFinishedText(int errorCount, int warningCount);

// The sort state of the list (errorsColumnClick): no column and descending
// at start. Each header click takes that column and reverses the direction,
// so the first click sorts ascending.
struct ErrorListSort {
    enum Column {
        File = 0,
        Text = 1,
        LineNo = 2,
        Type = 3
    };

    int column = -1;
    bool ascending = false;

    void click(int clickedColumn)
    {
        column = clickedColumn;
        ascending = !ascending;
    }
};

// errorsCompare: < 0, 0 or > 0. "Line No." compares as numbers (a text
// that is no number counts as 0), the other columns as case-sensitive text.
// No column: equal.
int errorsCompare(const LogEntry &a, const LogEntry &b, const ErrorListSort &sort);

// Sorts the list by the state; rows that compare equal keep their order.
void SortErrorList(QList<LogEntry> &entries, const ErrorListSort &sort);

// The line an entry points at: the number from the first to the last digit
// of its line text; 0 when there is none (then a double-click does nothing).
int ErrorLineOf(const QString &lineText);

// Finds the file of an entry (ResolveLogFile): a path without folder, or a
// relative one, against the folder of lastTarget; an absolute path as it
// is; else what findTeXFile (FindTeXFile with the distribution's root)
// gives. Only a file that exists is returned; else empty.
QString ResolveLogFile(const QString &path, const QString &lastTarget,
    const std::function<QString(const QString &)> &findTeXFile);

// "File " + path + " not found."
QString FileNotFoundText(const QString &path);
