/*
 * Builds and appends the lines of the unhandled-error file: errorText joins class, message and
 * optional sender, line prefixes a locale-formatted timestamp, and append writes the result as
 * UTF-8 ending in CR LF.
 */
#include "app/ErrorFile.h"

#include "platform/AppPaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

namespace ErrorFile {

QString path()
{
    return AppPaths::userDir() + QStringLiteral("/Tavrel.err");
}

QString errorText(const QString &className, const QString &message, const QString &sender)
{
    QString text = className + QStringLiteral(": ") + message;
    if (!sender.isEmpty())
        text += QStringLiteral(" [") + sender + QLatin1Char(']');
    return text;
}

QString line(const QDateTime &when, const QString &errorText)
{
    return QLocale().toString(when, QStringLiteral("ddd dd-MMM-yyyy hh:mm:ss")) + QStringLiteral(" - ")
        + errorText;
}

void append(const QString &fileName, const QString &text)
{
    // The folder is created first, so the first report can be written into a user folder that does
    // not exist yet.
    QDir().mkpath(QFileInfo(fileName).absolutePath());
    QFile file(fileName);
    if (file.open(QIODevice::WriteOnly | QIODevice::Append))
        file.write((text + QStringLiteral("\r\n")).toUtf8());
}

} // namespace ErrorFile
