/*
 * Builds the private HOME and XDG folders under one temporary folder and exports each as its
 * environment variable. It stops at the first failure and leaves the reason in error_, which makes
 * isValid false.
 */
#include "TestEnvironment.h"

#include "platform/AppPaths.h"

#include <QDir>
#include <QFile>

namespace {

// mkpath also succeeds on a folder that already exists, so the permissions are set either way; a
// failure of either step returns false.
bool makeFolder(const QString &path, QFileDevice::Permissions permissions)
{
    return QDir().mkpath(path) && QFile::setPermissions(path, permissions);
}

} // namespace

TestEnvironment::TestEnvironment()
{
    // Set before the temporary folder is checked, so the program folder is named even when the
    // environment is invalid.
    AppPaths::setProgramDir(QStringLiteral(TAVREL_PROGRAM_DIR));
    if (!dir_.isValid()) {
        error_ = QStringLiteral("cannot make a temporary folder: ") + dir_.errorString();
        return;
    }
    // This is mode 0755 for HOME; ownerOnly is 0700.
    const auto everyone = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
        | QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::ExeOther;
    const auto ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
    const struct {
        const char *variable;
        QString path;
        QFileDevice::Permissions permissions;
    } folders[] = {
        { "HOME", home(), everyone },
        { "XDG_CONFIG_HOME", configHome(), ownerOnly },
        { "XDG_DATA_HOME", dataHome(), ownerOnly },
        { "XDG_CACHE_HOME", cacheHome(), ownerOnly },
        { "XDG_RUNTIME_DIR", runtimeDir(), ownerOnly },
    };
    for (const auto &folder : folders) {
        if (!makeFolder(folder.path, folder.permissions)) {
            error_ = QStringLiteral("cannot make ") + folder.path;
            return;
        }
        // The variable is exported only after its folder exists with the right mode.
        qputenv(folder.variable, QFile::encodeName(folder.path));
    }
}
