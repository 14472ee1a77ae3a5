#pragma once

#include <QDateTime>
#include <QString>

// The file that collects one line per unhandled error: the user folder's
// "Tavrel.err" here, since the program folder is read-only.
namespace ErrorFile {

QString path();

// Class name + ": " + message, and " [" + sender + "]" when a sender is known.
QString errorText(const QString &className, const QString &message, const QString &sender);

// "ddd dd-MMM-yyyy hh:mm:ss - " + error text, without the line end.
QString line(const QDateTime &when, const QString &errorText);

// Appends the line with CR LF; failures are ignored, as the report must
// still be shown.
void append(const QString &fileName, const QString &line);

} // namespace ErrorFile
