/*
 * Error reporters print one "tavrel-cli:"-prefixed line to stderr and return the exit status, so a
 * subcommand can return their result directly; readFile only fills why, leaving the choice of
 * status to its caller. Output bypasses Qt streams, writing UTF-8 bytes straight to stdout with
 * fwrite.
 */
#include "cli/CliCommon.h"

#include <QFile>
#include <QJsonDocument>

#include <cstdio>

namespace Cli {

int usageError(const QString &message)
{
    std::fprintf(stderr, "tavrel-cli: %s\n", message.toUtf8().constData());
    return UsageError;
}

int inputError(const QString &message)
{
    std::fprintf(stderr, "tavrel-cli: %s\n", message.toUtf8().constData());
    return InputError;
}

std::optional<QByteArray> readFile(const QString &path, QString &why)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        why = path + QStringLiteral(": ") + file.errorString();
        return std::nullopt;
    }
    return file.readAll();
}

QString decodeUtf8(const QByteArray &bytes)
{
    return QString::fromUtf8(bytes);
}

void writeJsonLine(const QJsonObject &object)
{
    const QByteArray line = QJsonDocument(object).toJson(QJsonDocument::Compact);
    std::fwrite(line.constData(), 1, size_t(line.size()), stdout);
    std::fputc('\n', stdout);
}

void writeText(const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    // No newline is added, unlike writeJsonLine.
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
}

} // namespace Cli
