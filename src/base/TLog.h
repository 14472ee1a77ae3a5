#pragma once

#include <QDateTime>
#include <QString>

#include <functional>

// The debug log: one text file that receives a line for every step of
// interest while the debug switch is on, and a line for every caught file
// error in any case. The file is opened and closed for every line.
class TLog {
public:
    // Shown when a line cannot be written; the program goes on.
    using FailureHandler = std::function<void(const QString &message)>;

    // The one log of the program; writes nothing until it has a file name.
    static TLog &instance();

    void setFileName(const QString &fileName) { fileName_ = fileName; }
    QString fileName() const { return fileName_; }
    void setTimeStamps(bool on) { timeStamps_ = on; }
    void setDebug(bool on) { debug_ = on; }
    bool debug() const { return debug_; }
    void setFailureHandler(FailureHandler handler) { failureHandler_ = std::move(handler); }

    // Writes message as one line; a debug-only message only while debug is on.
    void Add(const QString &message, bool debugOnly = true);

    // "[" + time stamp + "] " + message: the locale's short date and long
    // time, or nothing between the brackets with time stamps off.
    static QString formatLine(const QString &message, const QDateTime &when, bool timeStamps);
    // The text of the box shown when a line cannot be written.
    static QString failureText(const QString &fileName, const QString &reason);

private:
    QString fileName_;
    bool timeStamps_ = true;
    bool debug_ = false;
    FailureHandler failureHandler_;
};

// Short forms for the program's code: a step line and a caught-error line.
inline void LogStep(const QString &message) { TLog::instance().Add(message, true); }
inline void LogError(const QString &message) { TLog::instance().Add(message, false); }
