#pragma once

#include <QByteArrayView>
#include <QLatin1StringView>
#include <QString>

#include <optional>

// The categories of log entries, in the order their tests are made.
enum class LogCategory : quint8 {
    RefErrors, // "Reference" or "Citation"
    MissingFiles, // "file"
    FloatWarnings, // "float"
    OverfullBoxes, // "Overfull"
    UnderfullBoxes, // "Underfull"
    FontWarnings, // "Font Warning"
    FontInfos, // "Font Info"
    FontErrors, // "Missing character"
    GeneralWarnings, // "WARNING" in any ASCII case
    GeneralErrors, // anything else
};

// The category of a message text: the first test above that holds; all but
// the "WARNING" one are case-sensitive and look anywhere in the text.
LogCategory LogCategoryOf(QByteArrayView text);

// "Ref. Errors", "Missing Files", "Float Warnings", "Overfull \hboxes",
// "Underfull \hboxes", "Font Warnings", "Font Infos", "Font Errors" (these
// are also the captions of the output pane's tabs that list them),
// "General Warnings", "General Errors".
QLatin1StringView LogCategoryCaption(LogCategory category);

// Whether entries of a category count as errors: those whose caption
// contains "Error". The others count as warnings.
bool IsErrorCategory(LogCategory category);

// The line number of a message: the last run of decimal digits when the
// text contains "line", else empty. "paragraph at lines 10--12" gives 12.
QByteArrayView LogLineNumberOf(QByteArrayView text);

// One message found in a log: a row of the error list.
struct LogEntry {
    QString file; // the file-name part of path; empty when no file was open
    QString text; // the message
    QString lineText; // the line number as the log gave it, or empty
    QString category; // the category's caption
    QString path; // the file as the log names it, "/" turned into the native separator

    bool operator==(const LogEntry &) const = default;
};

// The same entry as bytes of the log, valid only while the scanner's sink
// runs. For callers that write entries out as they come without making
// strings of them.
struct LogEntryView {
    QByteArrayView file;
    QByteArrayView text;
    QByteArrayView lineText;
    LogCategory category;
    QByteArrayView path;

    // Each text as documents are read: UTF-8 when valid, else Latin-1.
    LogEntry toEntry() const;
};

// An entry as the scanner meets it, before it is classified. Working out
// the category and a warning's line number is a good part of a scan; a
// caller that hands entries on to another thread can leave that work to it
// (classified()). Valid only while the scanner's sink runs, as the view is.
struct LogFinding {
    QByteArrayView file;
    QByteArrayView text;
    QByteArrayView lineText; // unless lineInText
    QByteArrayView path;
    bool lineInText = false; // the line number is the one text names (LogLineNumberOf)
    std::optional<LogCategory> category; // when the scanner already knew it

    LogEntryView classified() const
    {
        return LogEntryView { file, text, lineInText ? LogLineNumberOf(text) : lineText,
            category ? *category : LogCategoryOf(text), path };
    }
};
