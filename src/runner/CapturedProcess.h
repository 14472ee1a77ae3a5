#pragma once

#include "runner/OutputDecoder.h"

#include <QObject>
#include <QPointer>
#include <QProcess>
#include <QString>

class QTimer;

// How a captured run ended.
struct CapturedResult {
    bool console = true; // classed as a console tool (also when it could not start)
    bool started = false;
    bool timedOut = false; // printed nothing within the timeout; left running
    int exitCode = -1;
    QProcess::ExitStatus exitStatus = QProcess::NormalExit;
    QString error; // "Error executing \"" + command + "\": " + reason, when it could not start
};

// Runs one command line. The line is split into program
// and arguments by QProcess::splitCommand and started without a shell in
// the given folder. A windowed program is started detached and not waited
// for; a console tool's output (standard output and error merged) arrives
// piece by piece through outputReceived while the event loop keeps
// running, and what is typed can be sent to its input with write().
// Every start ends in exactly one finished signal, always delivered after
// ExecuteCaptured() has returned.
class CapturedProcess : public QObject {
    Q_OBJECT
public:
    static constexpr int DefaultTimeoutMs = 10000;

    explicit CapturedProcess(QObject *parent = nullptr);
    ~CapturedProcess() override;

    // How long a console tool may print nothing before the run is given up.
    void setTimeout(int ms) { timeoutMs_ = ms; }

    // Starts the command; whether it is a console tool. Ignored (false)
    // while a run is in progress.
    bool ExecuteCaptured(const QString &command, const QString &folder);
    bool isRunning() const { return running_; }

    // Sends typed text to a running console tool's input; Enter (CR, LF or
    // CR LF) goes as CR LF, the rest as UTF-8.
    void write(const QString &text);

    static QString finishedText() { return tr("Process finished."); }
    static QString timeoutText() { return tr("Timeout waiting for process!"); }

Q_SIGNALS:
    // Output to append to MemoSTDOUT, including the closing lines
    // "Process finished." or "Timeout waiting for process!".
    void outputReceived(const QString &text);
    void finished(const CapturedResult &result);

private:
    void startDetached(const QString &program, const QStringList &arguments, const QString &folder);
    void readOutput();
    void emitOutput(const QString &text);
    void processFinished(int exitCode, QProcess::ExitStatus status);
    void processError(QProcess::ProcessError error);
    void timeout();
    // Hands a process that is left running to itself: its output is read
    // and dropped, and it goes when it ends.
    void abandon();
    void finish();

    QPointer<QProcess> process_;
    QTimer *timer_;
    OutputDecoder decoder_;
    CapturedResult result_;
    QString command_;
    int timeoutMs_ = DefaultTimeoutMs;
    bool running_ = false;
    bool sawOutput_ = false;
    bool atLineStart_ = true;
};
