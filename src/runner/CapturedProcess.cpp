/*
 * Runs one command line for CapturedProcess. ExecuteCaptured classifies the program and either
 * starts a windowed one detached or runs a console one as a child QProcess with merged channels,
 * whose signals reach readOutput, processFinished and processError. Output is decoded piece by
 * piece and passed through emitOutput, which tracks whether the text so far ends a line, so the
 * closing line gets a newline only when one is missing. A single-shot timer, armed once the child
 * has started, gives up a run that has printed nothing by then; the child is abandoned, not
 * killed. Each accepted run reports through finish(), which queues the finished signal and clears
 * running_ only when it is delivered.
 */
#include "runner/CapturedProcess.h"

#include "runner/CommandLine.h"
#include "runner/ProgramKind.h"

#include <QTimer>

CapturedProcess::CapturedProcess(QObject *parent) : QObject(parent), timer_(new QTimer(this))
{
    timer_->setSingleShot(true);
    connect(timer_, &QTimer::timeout, this, &CapturedProcess::timeout);
}

CapturedProcess::~CapturedProcess() = default;

bool CapturedProcess::ExecuteCaptured(const QString &command, const QString &folder)
{
    if (running_)
        return false;
    running_ = true;
    command_ = command;
    // The object can be reused, so every per-run field is reset here; a stale sawOutput_ would
    // stop the timeout from firing on the next run.
    result_ = CapturedResult();
    decoder_ = OutputDecoder();
    sawOutput_ = false;
    atLineStart_ = true;

    QStringList arguments = QProcess::splitCommand(command);
    const QString program = arguments.isEmpty() ? QString() : arguments.takeFirst();
    result_.console = !IsWindowedProgram(FindProgramFile(command, folder));
    if (!result_.console) {
        startDetached(program, arguments, folder);
        // The outcome is already queued by finish(), so returning false only tells the caller that
        // no output will follow.
        return false;
    }

    process_ = new QProcess(this);
    process_->setProcessChannelMode(QProcess::MergedChannels);
    process_->setWorkingDirectory(folder);
    connect(process_, &QProcess::readyReadStandardOutput, this, &CapturedProcess::readOutput);
    connect(process_, &QProcess::finished, this, &CapturedProcess::processFinished);
    connect(process_, &QProcess::errorOccurred, this, &CapturedProcess::processError);
    // The timer is armed on started rather than before start(), so the time the system takes to
    // launch the program does not count against the timeout.
    connect(process_, &QProcess::started, this, [this] {
        result_.started = true;
        timer_->start(timeoutMs_);
    });
    process_->start(program, arguments);
    return true;
}

void CapturedProcess::startDetached(
    const QString &program, const QStringList &arguments, const QString &folder)
{
    QProcess detached;
    detached.setProgram(program);
    detached.setArguments(arguments);
    detached.setWorkingDirectory(folder);
    detached.setStandardInputFile(QProcess::nullDevice());
    result_.started = detached.startDetached();
    // Queued before finish() queues its own call, so the "Process finished." text arrives before
    // the finished signal and after ExecuteCaptured() has returned.
    if (result_.started)
        QMetaObject::invokeMethod(
            this, [this] { emitOutput(finishedText()); }, Qt::QueuedConnection);
    else
        result_.error = tr("Error executing \"%1\": %2").arg(command_, detached.errorString());
    finish();
}

void CapturedProcess::write(const QString &text)
{
    if (!running_ || !process_ || process_->state() != QProcess::Running)
        return;
    // The order matters: CR LF is folded first, or it would become two line ends. For example,
    // "a\r\nb" and "a\rb" both end up as "a\r\nb".
    QString normalised = text;
    normalised.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    normalised.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    normalised.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    process_->write(normalised.toUtf8());
}

void CapturedProcess::readOutput()
{
    if (!process_)
        return;
    const QByteArray bytes = process_->readAllStandardOutput();
    if (!bytes.isEmpty())
        sawOutput_ = true;
    emitOutput(decoder_.decode(bytes));
}

void CapturedProcess::emitOutput(const QString &text)
{
    if (text.isEmpty())
        return;
    atLineStart_ = text.endsWith(QLatin1Char('\n'));
    Q_EMIT outputReceived(text);
}

void CapturedProcess::processFinished(int exitCode, QProcess::ExitStatus status)
{
    if (!process_)
        return;
    timer_->stop();
    // Bytes that arrived with the exit are drained first, and the decoder is then flushed so that
    // whatever it still holds is emitted before the closing line.
    readOutput();
    emitOutput(decoder_.flush());
    result_.exitCode = exitCode;
    result_.exitStatus = status;
    emitOutput((atLineStart_ ? QString() : QStringLiteral("\n")) + finishedText());
    process_->deleteLater();
    process_ = nullptr;
    finish();
}

void CapturedProcess::processError(QProcess::ProcessError error)
{
    // A crash also ends in finished(); only a failed start ends here.
    if (!process_ || error != QProcess::FailedToStart)
        return;
    timer_->stop();
    result_.started = false;
    result_.error = tr("Error executing \"%1\": %2").arg(command_, process_->errorString());
    process_->deleteLater();
    process_ = nullptr;
    finish();
}

void CapturedProcess::timeout()
{
    // With output seen, the run simply continues until the process ends, and the timer does not
    // fire again because it is single-shot.
    if (sawOutput_ || !process_)
        return;
    result_.timedOut = true;
    emitOutput(timeoutText());
    abandon();
    finish();
}

void CapturedProcess::abandon()
{
    // process_ is cleared before anything else, so the handlers of this object ignore the left
    // process from now on.
    QProcess *left = process_;
    process_ = nullptr;
    left->disconnect(this);
    // Reading and dropping the output keeps the pipe from filling up while nobody listens.
    connect(left, &QProcess::readyReadStandardOutput, left, [left] { left->readAllStandardOutput(); });
    connect(left, &QProcess::finished, left, &QObject::deleteLater);
}

void CapturedProcess::finish()
{
    // Queued, so a caller connecting after ExecuteCaptured() still hears of an
    // outcome that was known at once.
    QMetaObject::invokeMethod(
        this,
        [this, result = result_] {
            running_ = false;
            Q_EMIT finished(result);
        },
        Qt::QueuedConnection);
}
