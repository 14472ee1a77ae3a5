#pragma once

#include "runner/CapturedProcess.h"
#include "runner/CustomEntry.h"
#include "runner/RunTarget.h"

#include <QDateTime>
#include <QObject>

// How a run of a program entry ended.
struct RunOutcome {
    CapturedResult process;
    QString command; // the expanded command line
    // The log the run left (ChooseRunLog); always empty for a windowed
    // program, which is not waited for.
    QString logPath;
    QDateTime started; // files written since were written by the run
};

// Runs a program entry on a target the caller has chosen (ChooseRunTarget)
// and saved (RunProgram from the status texts on): expands the command
// line, starts it, and once a console tool has ended picks the log it
// wrote. The caller disables its commands while isRunning(), shows the
// texts and boxes, loads and scans the log and chooses the view.
class ProgramRun : public QObject {
    Q_OBJECT
public:
    explicit ProgramRun(QObject *parent = nullptr);

    CapturedProcess &process() { return *process_; }
    bool isRunning() const { return process_->isRunning(); }

    // The file the last program was run on.
    QString LastTarget() const { return lastTarget_; }

    // Whether the program is a console tool; false also while a run is in
    // progress (nothing is started then).
    bool run(const TCustomEntry &entry, const RunTarget &target);

    static QString savedText() { return tr("File(s) saved successfully."); }
    static QString executedText(const QString &command)
    {
        return tr("'%1' executed.").arg(command);
    }

Q_SIGNALS:
    // For status panel 2, cleared after 5000 ms.
    void statusText(const QString &text);
    // An error box to show with an OK button; the run goes on.
    void errorBox(const QString &text);
    void outputReceived(const QString &text);
    void finished(const RunOutcome &outcome);

private:
    void processFinished(const CapturedResult &result);

    CapturedProcess *process_;
    QString lastTarget_;
    RunTarget target_;
    QString command_;
    QDateTime startTime_;
};
