/*
 * Decides which of the log scanner's entries each output tab shows, sorts the error list by
 * column, reads an entry's line number and finds its file on disk. Tab indices come from
 * OutputTabCaptions, and FilterErrorList relies on that order: tabs 0 and 1 (Shell, Log) show no
 * entries, 2 and 3 split errors from warnings, and 4 on show single categories. The remaining
 * functions only build translated texts for tab captions and the status panel.
 */
#include "runner/ErrorList.h"
#include "platform/FileNames.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <algorithm>

QStringList OutputTabCaptions()
{
    QStringList captions;
    for (const char *caption :
        { QT_TRANSLATE_NOOP("ErrorList", "Shell"), QT_TRANSLATE_NOOP("ErrorList", "Log"),
            QT_TRANSLATE_NOOP("ErrorList", "Errors"), QT_TRANSLATE_NOOP("ErrorList", "Warnings") })
        captions.append(QCoreApplication::translate("ErrorList", caption));
    // Relies on the enum order: RefErrors to FontErrors are eight consecutive values, which gives
    // tabs 4 to 11.
    for (int c = int(LogCategory::RefErrors); c <= int(LogCategory::FontErrors); ++c)
        captions.append(LogCategoryCaption(LogCategory(c)));
    return captions;
}

QList<LogEntry> FilterErrorList(const QList<LogEntry> &log, int tab)
{
    const QStringList captions = OutputTabCaptions();
    if (tab < 2 || tab >= captions.size())
        return {};
    const QString caption = captions.at(tab);
    QList<LogEntry> shown;
    for (const LogEntry &entry : log) {
        // Whether an entry is an error is read from its caption text: "Ref. Errors", "Font Errors"
        // and "General Errors" contain "Error", so tab 3 gets every other category.
        const bool isError = entry.category.contains(QLatin1String("Error"));
        if ((tab == 2 && isError) || (tab == 3 && !isError) || (tab > 3 && entry.category == caption))
            shown.append(entry);
    }
    return shown;
}

QString ErrorsTabCaption(int errorCount)
{
    return QCoreApplication::translate("ErrorList", "Errors (%1)").arg(errorCount);
}

QString WarningsTabCaption(int warningCount)
{
    return QCoreApplication::translate("ErrorList", "Warnings (%1)").arg(warningCount);
}

QString ScanningLogText()
{
    return QCoreApplication::translate("ErrorList", "Scanning LOG-file...");
}

QString ScanFinishedText(int errorCount, int warningCount)
{
    return QCoreApplication::translate("ErrorList", "Reading logfile finished: %1 Errors / %2 Warnings.")
        .arg(errorCount)
        .arg(warningCount);
}

int errorsCompare(const LogEntry &a, const LogEntry &b, const ErrorListSort &sort)
{
    int result = 0;
    switch (sort.column) {
    case ErrorListSort::File:
        result = a.file.compare(b.file);
        break;
    case ErrorListSort::Text:
        result = a.text.compare(b.text);
        break;
    case ErrorListSort::LineNo: {
        const int x = a.lineText.toInt(), y = b.lineText.toInt();
        result = x < y ? -1 : (x > y ? 1 : 0);
        break;
    }
    case ErrorListSort::Type:
        result = a.category.compare(b.category);
        break;
    // An unset column (-1) returns equal before the direction flip, so sorting before any click
    // keeps the log order.
    default:
        return 0;
    }
    return sort.ascending ? result : -result;
}

void SortErrorList(QList<LogEntry> &entries, const ErrorListSort &sort)
{
    std::stable_sort(entries.begin(), entries.end(),
        [&sort](const LogEntry &a, const LogEntry &b) { return errorsCompare(a, b, sort) < 0; });
}

int ErrorLineOf(const QString &lineText)
{
    qsizetype first = -1, last = -1;
    for (qsizetype i = 0; i < lineText.size(); ++i)
        if (lineText.at(i).isDigit()) {
            if (first < 0)
                first = i;
            last = i;
        }
    if (first < 0)
        return 0;
    bool ok = false;
    // Everything between the first and last digit must parse: "l.42" gives 42, but "10--12" fails
    // toInt and gives 0, as does a number too large for int.
    const int line = lineText.mid(first, last - first + 1).toInt(&ok);
    return ok ? line : 0;
}

QString ResolveLogFile(const QString &path, const QString &lastTarget,
    const std::function<QString(const QString &)> &findTeXFile)
{
    const auto existing = [](const QString &candidate) {
        const QFileInfo file(candidate);
        // Only regular files count, and the result is an absolute, cleaned path, so a directory of
        // that name gives empty.
        return file.isFile() ? FileNames::clean(file.absoluteFilePath()) : QString();
    };
    if (path.isEmpty())
        return QString();
    const QString native = QDir::fromNativeSeparators(path);
    // A relative name is the compiled file's neighbour, never something in
    // whatever folder the program happens to run in.
    if (QDir::isAbsolutePath(native)) {
        const QString found = existing(native);
        if (!found.isEmpty())
            return found;
    } else if (!lastTarget.isEmpty()) {
        const QString found = existing(QFileInfo(lastTarget).absoluteDir().filePath(native));
        if (!found.isEmpty())
            return found;
    }
    // A relative path with no lastTarget, or a file not found where it points, falls through to
    // the finder, which receives the path as the log gave it.
    if (!findTeXFile)
        return QString();
    // The finder runs in no particular folder: only a full path it prints means something.
    const QString found = findTeXFile(path);
    return QDir::isAbsolutePath(found) ? existing(found) : QString();
}

QString FileNotFoundText(const QString &path)
{
    return QCoreApplication::translate("ErrorList", "File %1 not found.").arg(path);
}
