#include "runner/TeXDistribution.h"

#include "platform/AppPaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>

namespace {

QString kpsewhichName()
{
#ifdef Q_OS_WIN
    return QStringLiteral("kpsewhich.exe");
#else
    return QStringLiteral("kpsewhich");
#endif
}

} // namespace

QString FindMiKTeXRoot(const QString &settingsFile)
{
    const QSettings settings(
        settingsFile.isEmpty() ? AppPaths::settingsFile() : settingsFile, QSettings::IniFormat);
    const QString configured = settings.value(QStringLiteral("MiKTeX/Install Root")).toString();
    if (!configured.isEmpty())
        return QDir::cleanPath(configured);

    const QString kpsewhich = QStandardPaths::findExecutable(QStringLiteral("kpsewhich"));
    if (kpsewhich.isEmpty())
        return QString();
    const QDir folder = QFileInfo(kpsewhich).absoluteDir();
    QDir root = folder;
    root.cdUp();
    // TeX Live's own installer puts the programs in bin/<platform>.
    if (folder.dirName() != QLatin1String("bin") && root.dirName() == QLatin1String("bin"))
        root.cdUp();
    return root.path();
}

QString TeXProgramFile(const QString &root, const QString &name)
{
    if (root.isEmpty() || name.isEmpty())
        return QString();
    const QDir bin(root + QStringLiteral("/bin"));
    const auto executable = [](const QString &path) {
        const QFileInfo file(path);
        return file.isFile() && file.isExecutable() ? file.absoluteFilePath() : QString();
    };
    QString file = executable(bin.filePath(name));
    if (file.isEmpty()) {
        const QStringList platforms = bin.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        if (platforms.size() == 1)
            file = executable(bin.filePath(platforms.first() + QLatin1Char('/') + name));
    }
    return file;
}

QString FindTeXFile(const QString &root, const QString &name)
{
    QString program = TeXProgramFile(root, kpsewhichName());
    if (program.isEmpty())
        program = QStandardPaths::findExecutable(kpsewhichName());
    if (program.isEmpty())
        return QString();

    QProcess finder;
    finder.setProcessChannelMode(QProcess::SeparateChannels);
    finder.setStandardInputFile(QProcess::nullDevice());
    // "--" keeps a name that starts with "-" from being read as an option.
    finder.start(program, { QStringLiteral("--"), name });
    if (!finder.waitForStarted(TeXDistribution::FinderTimeoutMs))
        return QString();
    if (!finder.waitForFinished(TeXDistribution::FinderTimeoutMs)) {
        finder.kill();
        finder.waitForFinished(1000);
        return QString();
    }
    const QByteArray output = finder.readAllStandardOutput();
    if (output.isEmpty())
        return name;
    QByteArray line = output.left(output.indexOf('\n'));
    if (line.endsWith('\r'))
        line.chop(1);
    return QFile::decodeName(line);
}
