#pragma once

#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <optional>

// What every subcommand of tavrel-cli shares: exit statuses, reading an
// input file, and writing UTF-8 output.
namespace Cli {

enum ExitStatus {
    Success = 0,
    UsageError = 1,
    InputError = 2
};

// Prints "tavrel-cli: " + message to stderr and returns UsageError.
int usageError(const QString &message);
// Prints the reason to stderr and returns InputError.
int inputError(const QString &message);

// The file's bytes; nullopt (with the reason in why) when it cannot be read.
std::optional<QByteArray> readFile(const QString &path, QString &why);

// UTF-8 text of bytes, every invalid sequence replaced by U+FFFD.
QString decodeUtf8(const QByteArray &bytes);

// Writes one JSON object as one line of standard output.
void writeJsonLine(const QJsonObject &object);
// Writes text to standard output as UTF-8.
void writeText(const QString &text);

} // namespace Cli
