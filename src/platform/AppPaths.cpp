/*
 * Computes the program's folders from the executable's place and the environment, caching nothing
 * except the programDir() override set through setProgramDir(). On Unix the user and settings
 * folders follow the XDG variables and fall back below the home folder; on Windows they come from
 * USERPROFILE and WINDIR. runtimeDir() relies on isPrivateFolder() to accept only a folder this
 * user owns with no group or other access.
 */
#include "platform/AppPaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace AppPaths {

namespace {

// A function-local static, so the override exists before its first use.
QString &programDirOverride()
{
    static QString path;
    return path;
}

QString applicationDir()
{
    // Before a QCoreApplication exists, the current folder is used in place of the executable's.
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    return QDir::currentPath();
}

QString envFolder(const char *name, const QString &fallbackBelowHome)
{
    const QString value = qEnvironmentVariable(name);
    // An empty or relative value is ignored, so XDG_DATA_HOME=data falls back to ~/.local/share.
    if (!value.isEmpty() && QDir::isAbsolutePath(value))
        return QDir::cleanPath(value);
    return QDir::cleanPath(QDir::homePath() + QLatin1Char('/') + fallbackBelowHome);
}

} // namespace

QString programDir()
{
    if (!programDirOverride().isEmpty())
        return programDirOverride();
    const QString exeDir = applicationDir();
    // The marker file separates the build tree from an installed layout; an executable in /usr/bin
    // without it gives /usr/share/tavrel.
    if (QFileInfo::exists(exeDir + QStringLiteral("/TVRL_DEFAULTS.REG")))
        return QDir::cleanPath(exeDir);
    return QDir::cleanPath(exeDir + QStringLiteral("/../share/tavrel"));
}

void setProgramDir(const QString &path)
{
    programDirOverride() = path.isEmpty() ? QString() : QDir::cleanPath(path);
}

QString userDir()
{
#ifdef Q_OS_WIN
    return QDir::cleanPath(qEnvironmentVariable("USERPROFILE") + QStringLiteral("/Tavrel"));
#else
    return envFolder("XDG_DATA_HOME", QStringLiteral(".local/share")) + QStringLiteral("/Tavrel");
#endif
}

QString windowsDir()
{
#ifdef Q_OS_WIN
    return QDir::cleanPath(qEnvironmentVariable("WINDIR"));
#else
    return envFolder("XDG_CONFIG_HOME", QStringLiteral(".config")) + QStringLiteral("/Tavrel");
#endif
}

QString settingsFile()
{
    return windowsDir() + QStringLiteral("/Tavrel2000.ini");
}

bool isPrivateFolder(const QString &path)
{
#ifdef Q_OS_UNIX
    // lstat rather than stat, so a symbolic link is refused even when it points at a private
    // folder; the 077 mask catches any group or other permission bit.
    struct stat info { };
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return false;
    return S_ISDIR(info.st_mode) && info.st_uid == ::getuid() && (info.st_mode & 077) == 0;
#else
    return QFileInfo(path).isDir();
#endif
}

QString runtimeDir()
{
#ifdef Q_OS_UNIX
    QString base = qEnvironmentVariable("XDG_RUNTIME_DIR");
    // An unset XDG_RUNTIME_DIR, or one that is not private, is replaced by a per-user folder in
    // the temp folder.
    if (base.isEmpty() || !isPrivateFolder(base)) {
        // The uid in the name keeps users apart in a shared temp folder.
        base = QDir::tempPath() + QStringLiteral("/tavrel-runtime-") + QString::number(::getuid());
        // mkdir with mode 700 fails if the name is taken; the check below
        // then refuses a folder that another user made or opened up.
        ::mkdir(QFile::encodeName(base).constData(), 0700);
        if (!isPrivateFolder(base))
            return {};
    }
    return QDir::cleanPath(base);
#else
    // On other systems Qt's runtime location is returned without the privacy check.
    return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
#endif
}

} // namespace AppPaths
