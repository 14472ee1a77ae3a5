#pragma once

#include "runner/ErrorList.h"
#include "runner/LogEntry.h"
#include "runner/RunTarget.h"

#include <QObject>
#include <QPointer>

#include <functional>

class DocumentManager;
class OutputPane;
class TMDIChild;

// The error list of the output pane: the entries of the last log scanned
// (the hidden store `log`), the list `errors` filled per tab and sorted by
// column, the jump to an entry's line with its red highlight, and the
// Errors and Log File commands.
class ErrorListController : public QObject {
    Q_OBJECT
public:
    struct Hooks {
        std::function<QString()> lastTarget; // LastTarget of the runner
        std::function<QString(const QString &)> findTeXFile; // kpsewhich
        std::function<void(const QString &)> statusText;
        std::function<void(const QString &)> error; // an error box
        std::function<void()> showPane; // show the output pane
        std::function<QString(const QString &)> mainFileOf; // the project's main file, or empty
        std::function<void(bool)> logFound; // whether the active document's log exists
    };

    ErrorListController(OutputPane *pane, DocumentManager *documents, Hooks hooks, QObject *parent = nullptr);
    // Tests answer the error box here.
    Hooks &hooks() { return hooks_; }

    // Loads the log into MemoLog (its hint names it) and scans it.
    void loadAndScan(const QString &path);
    // No log: MemoLog says so and the store is empty.
    void noLog();
    const QList<LogEntry> &entries() const { return log_; }

    void FilterErrorList(int tab);
    void errorsColumnClick(int column);
    void errorsDblClick();
    void ClearErrorHighlight();

    // View > Log File and View > Errors, on the log of the active
    // document's main file (LogFileOfDocument).
    void mnuViewLogExecute();
    void mnuViewErrorsExecute();
    // Reports whether that log exists, which enables both; called whenever
    // it may have changed: another active document, another main file, a run.
    void updateLogCommands();

private:
    void fill(QList<LogEntry> entries);
    void showSortIndicator();
    // The log of the active document; file is empty without one.
    DocumentLog activeLog() const;

    OutputPane *pane_;
    DocumentManager *documents_;
    Hooks hooks_;
    QList<LogEntry> log_;
    ErrorListSort sort_;
    QPointer<TMDIChild> highlighted_;
    int firstRow_ = 0;
    int lastRow_ = 0;
};
