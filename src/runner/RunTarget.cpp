#include "runner/RunTarget.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace {

// A coarse file-system clock can stamp a file a few milliseconds before
// the wall-clock time read just earlier; a log written by the run itself
// must not be taken for a stale one.
constexpr int ClockSlackMs = 20;

QString existing(const QString &stem, const char *extension)
{
    const QString lower = stem + QLatin1Char('.') + QLatin1String(extension);
    if (QFileInfo(lower).isFile())
        return QDir::toNativeSeparators(lower);
    const QString upper = stem + QLatin1Char('.') + QString::fromLatin1(extension).toUpper();
    return QFileInfo(upper).isFile() ? QDir::toNativeSeparators(upper) : QString();
}

} // namespace

RunTarget ChooseRunTarget(const RunRequest &request, bool forceCurrent)
{
    RunTarget target;
    target.mainFileChosen = !request.mainFile.isEmpty() && !forceCurrent;
    target.file = target.mainFileChosen ? request.mainFile : request.activeFile;
    target.lineNumber = request.activeIsTeX ? request.currentRow : 0;

    const QFileInfo info(target.file);
    target.folder = QDir::toNativeSeparators(info.absolutePath() + QLatin1Char('/'));
    target.baseName = info.completeBaseName();
    target.extension = info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix();
    return target;
}

QString ChooseRunLog(const QString &folder, const QString &baseName, const QString &expandedCommand,
    const QDateTime &startTime)
{
    const QString stem = QDir(folder).filePath(baseName);
    const QString blg = existing(stem, "blg");
    if (!blg.isEmpty() && expandedCommand.contains(QLatin1String("BIBTEX"), Qt::CaseInsensitive))
        return blg;
    const QString log = existing(stem, "log");
    if (!log.isEmpty() && QFileInfo(log).lastModified() > startTime.addMSecs(-ClockSlackMs))
        return log;
    return QString();
}

DocumentLog LogFileOfDocument(const QString &documentFile, const QString &mainFile)
{
    DocumentLog result;
    result.file = mainFile.isEmpty() ? documentFile : mainFile;
    // Cut in the name only: a dot in a folder name is no extension.
    const QString file = QDir::fromNativeSeparators(result.file);
    const qsizetype nameStart = file.lastIndexOf(QLatin1Char('/')) + 1;
    const qsizetype dot = file.lastIndexOf(QLatin1Char('.'));
    const QString base = dot >= nameStart ? file.sliced(nameStart, dot - nameStart) : QString();
    const QString stem = file.left(nameStart) + base;
    if (QFileInfo(documentFile).suffix().compare(QLatin1String("bib"), Qt::CaseInsensitive) == 0)
        result.log = existing(stem, "blg");
    if (result.log.isEmpty())
        result.log = existing(stem, "log");
    return result;
}

QString NoLogFileText(const QString &documentFile)
{
    return QCoreApplication::translate("RunTarget", "No logfile found for %1.").arg(documentFile);
}

OutputView ChooseOutputView(int entryCount, int outputLineCount)
{
    if (entryCount > 0)
        return OutputView::ErrorsTab;
    return outputLineCount < 2 ? OutputView::HidePane : OutputView::ShellTab;
}
