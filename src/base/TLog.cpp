#include "base/TLog.h"

#include <QFile>
#include <QLocale>

#include <cstdio>

TLog &TLog::instance()
{
    static TLog log;
    return log;
}

QString TLog::formatLine(const QString &message, const QDateTime &when, bool timeStamps)
{
    QString stamp;
    if (timeStamps) {
        const QLocale locale;
        // The locale's long time carries a time zone name; the log keeps
        // to hours, minutes and seconds.
        QString timeFormat = locale.timeFormat(QLocale::LongFormat);
        timeFormat.remove(QLatin1Char('t')).replace(QStringLiteral("  "), QStringLiteral(" "));
        stamp = locale.toString(when.date(), QLocale::ShortFormat) + QLatin1Char(' ')
            + locale.toString(when.time(), timeFormat.trimmed());
    }
    return QLatin1Char('[') + stamp + QStringLiteral("] ") + message;
}

QString TLog::failureText(const QString &fileName, const QString &reason)
{
    return QStringLiteral("Fehler beim Zugriff auf Datei \"") + fileName + QStringLiteral("\n\rMessage: ")
        + reason;
}

void TLog::Add(const QString &message, bool debugOnly)
{
    if (fileName_.isEmpty() || (debugOnly && !debug_))
        return;
    const QByteArray line
        = (formatLine(message, QDateTime::currentDateTime(), timeStamps_) + QLatin1Char('\n')).toUtf8();
    QFile file(fileName_);
    if (file.open(QIODevice::WriteOnly | QIODevice::Append) && file.write(line) == line.size()
        && file.flush())
        return;
    const QString text = failureText(fileName_, file.errorString());
    if (failureHandler_)
        failureHandler_(text);
    else
        std::fputs(qPrintable(text + QLatin1Char('\n')), stderr);
}
