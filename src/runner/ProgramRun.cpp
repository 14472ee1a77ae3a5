#include "runner/ProgramRun.h"

#include "runner/CommandLine.h"

ProgramRun::ProgramRun(QObject *parent) : QObject(parent), process_(new CapturedProcess(this))
{
    connect(process_, &CapturedProcess::outputReceived, this, &ProgramRun::outputReceived);
    connect(process_, &CapturedProcess::finished, this, &ProgramRun::processFinished);
}

bool ProgramRun::run(const TCustomEntry &entry, const RunTarget &target)
{
    if (isRunning())
        return false;
    lastTarget_ = target.file;
    target_ = target;
    Q_EMIT statusText(savedText());

    const ExpandedCommand expanded = ExpandCommandLine(entry.Command, target.baseName, target.lineNumber);
    if (!expanded.error.isEmpty())
        Q_EMIT errorBox(expanded.error);
    command_ = expanded.command;
    Q_EMIT statusText(executedText(command_));

    startTime_ = QDateTime::currentDateTime();
    return process_->ExecuteCaptured(command_, target.folder);
}

void ProgramRun::processFinished(const CapturedResult &result)
{
    RunOutcome outcome;
    outcome.process = result;
    outcome.command = command_;
    outcome.started = startTime_;
    if (!result.error.isEmpty())
        Q_EMIT errorBox(result.error);
    if (result.console)
        outcome.logPath = ChooseRunLog(target_.folder, target_.baseName, command_, startTime_);
    Q_EMIT finished(outcome);
}
