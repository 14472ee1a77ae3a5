#include "runner/CommandLine.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <algorithm>

namespace {

// The base name as it must stand in the command text so that splitting
// gives it back unchanged.
QString quotedName(const QString &name, bool insideQuotes)
{
    QString escaped = name;
    escaped.replace(QLatin1Char('"'), QLatin1String("\"\"\""));
    if (insideQuotes)
        return escaped;
    const bool needsQuotes = std::any_of(
        name.cbegin(), name.cend(), [](QChar c) { return c.isSpace() || c == QLatin1Char('"'); });
    return needsQuotes ? QLatin1Char('"') + escaped + QLatin1Char('"') : escaped;
}

// Replaces the placeholders in one pass, so a "%n" inside the inserted
// name stays as it is. %f follows the quoting state the way
// QProcess::splitCommand does: one quote toggles it, three in a row are a
// literal quote. An invalid name (holding "%f") leaves every %f in place.
QString replacePlaceholders(const QString &command, const QString &baseName, bool nameValid, int lineNumber)
{
    QString result;
    bool inQuote = false;
    int quoteCount = 0;
    for (qsizetype i = 0; i < command.size(); ++i) {
        const QChar c = command.at(i);
        if (c == QLatin1Char('"')) {
            if (++quoteCount == 3)
                quoteCount = 0;
            result += c;
            continue;
        }
        if (quoteCount == 1)
            inQuote = !inQuote;
        quoteCount = 0;
        const QChar next = i + 1 < command.size() ? command.at(i + 1) : QChar();
        if (c == QLatin1Char('%') && next == QLatin1Char('f') && nameValid) {
            result += quotedName(baseName, inQuote);
            ++i;
            continue;
        }
        if (c == QLatin1Char('%') && next == QLatin1Char('n')) {
            result += QString::number(lineNumber);
            ++i;
            continue;
        }
        result += c;
    }
    return result;
}

} // namespace

ExpandedCommand ExpandCommandLine(const QString &command, const QString &baseName, int lineNumber)
{
    ExpandedCommand expanded;
    const bool nameValid = !baseName.contains(QLatin1String("%f"));
    if (!nameValid)
        expanded.error = QCoreApplication::translate("CommandLine", "Invalid filename! No '%f' allowed.");
    expanded.command = replacePlaceholders(command, baseName, nameValid, lineNumber);
    return expanded;
}

QString ProgramFileOf(const QString &text)
{
    QString name = QProcess::splitCommand(text).value(0);
#ifdef Q_OS_WIN
    if (!name.isEmpty() && !name.endsWith(QLatin1String(".exe"), Qt::CaseInsensitive))
        name += QLatin1String(".exe");
#endif
    return name;
}

QString FindProgramFile(const QString &command, const QString &folder)
{
    const QString name = ProgramFileOf(command);
    if (name.isEmpty())
        return QString();
    if (name.contains(QLatin1Char('/')) || name.contains(QDir::separator())) {
        const QFileInfo file(QDir(folder).absoluteFilePath(name));
        return file.isFile() ? file.absoluteFilePath() : QString();
    }
    return QStandardPaths::findExecutable(name);
}

QString InternalPdfFile(const QString &expandedCommand, const QString &folder)
{
    const QStringList parts = QProcess::splitCommand(expandedCommand);
    if (parts.size() != 2 || parts.first() != QLatin1String(InternalPdfViewer) || parts.at(1).isEmpty())
        return {};
    return QDir::cleanPath(QDir(folder).absoluteFilePath(parts.at(1)));
}
