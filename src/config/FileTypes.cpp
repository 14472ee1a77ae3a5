#include "config/FileTypes.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStandardPaths>

namespace FileTypes {

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("FileTypes", text);
}

const QByteArray defaultsGroup = QByteArrayLiteral("[Default Applications]");

QString mimeAppsFile(const Folders &folders)
{
    return folders.configHome + QStringLiteral("/mimeapps.list");
}

QString envFolder(const char *name, const QString &fallback)
{
    const QString value = qEnvironmentVariable(name);
    return value.isEmpty() ? QDir::homePath() + fallback : value;
}

// Writes a file through QSaveFile; empty on success, else the reason.
QString save(const QString &path, const QByteArray &content)
{
    if (!QDir().mkpath(QFileInfo(path).path()))
        return tr("The folder '%1' could not be made.").arg(QDir::toNativeSeparators(QFileInfo(path).path()));
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size() || !file.commit())
        return tr("'%1' could not be written: %2").arg(QDir::toNativeSeparators(path), file.errorString());
    return QString();
}

// Runs a desktop database tool when it is installed; a missing tool is no
// failure (the desktop then reads the files itself).
QString runTool(const QString &name, const QString &folder)
{
    const QString tool = QStandardPaths::findExecutable(name);
    if (tool.isEmpty())
        return QString();
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.setStandardInputFile(QProcess::nullDevice());
    process.start(tool, { folder });
    if (!process.waitForFinished(30000)) {
        process.kill();
        process.waitForFinished(1000);
        return tr("%1 did not finish.").arg(name);
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return tr("%1 failed: %2").arg(name, QString::fromLocal8Bit(process.readAll()).trimmed());
    return QString();
}

QList<QByteArray> splitLines(const QByteArray &text)
{
    QList<QByteArray> lines = text.split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

bool isGroupLine(const QByteArray &line)
{
    return line.trimmed().startsWith('[');
}

// The applications of a "type=a.desktop;b.desktop;" value.
QList<QByteArray> entriesOf(const QByteArray &value)
{
    QList<QByteArray> entries;
    for (const QByteArray &entry : value.split(';'))
        if (!entry.trimmed().isEmpty())
            entries.append(entry.trimmed());
    return entries;
}

// The user's mimeapps.list into text; a missing file reads as empty.
// Empty on success, else the reason.
QString readMimeApps(const Folders &folders, QByteArray &text)
{
    QFile file(mimeAppsFile(folders));
    if (!file.exists())
        return QString();
    if (!file.open(QIODevice::ReadOnly))
        return tr("'%1' could not be read: %2").arg(QDir::toNativeSeparators(file.fileName()), file.errorString());
    text = file.readAll();
    return QString();
}

QStringList mimeTypesOf(const QList<FileType> &types)
{
    QStringList mimeTypes;
    for (const FileType &type : types)
        mimeTypes.append(type.mimeType);
    return mimeTypes;
}

// The desktop reads the files through its caches: rebuilt for the folders
// we keep files in, where they exist.
QString updateDatabases(const Folders &folders)
{
    const QString mimeFolder = folders.dataHome + QStringLiteral("/mime");
    const QString applications = folders.dataHome + QStringLiteral("/applications");
    QString error;
    if (QFileInfo(mimeFolder).isDir())
        error = runTool(QStringLiteral("update-mime-database"), mimeFolder);
    if (error.isEmpty() && QFileInfo(applications).isDir())
        error = runTool(QStringLiteral("update-desktop-database"), applications);
    return error;
}

} // namespace

const QList<FileType> &all()
{
    static const QList<FileType> types = {
        { QStringLiteral("*.tex; TeX source file "), QStringLiteral(".tex"), QStringLiteral("TeX source file"),
            QStringLiteral("text/x-tex"), QStringLiteral("text-x-tex") },
        { QStringLiteral("*.bib; TeX bibliography file "), QStringLiteral(".bib"),
            QStringLiteral("TeX bibliography file"), QStringLiteral("text/x-bibtex"), QStringLiteral("text-x-bibtex") },
        { QStringLiteral("*.tvp; Tavrel project file "), QStringLiteral(".tvp"), QStringLiteral("Tavrel project file"),
            QStringLiteral("text/x-tavrel-project"), QStringLiteral("text-x-tavrel-project") },
        { QStringLiteral("*.tvm; Tavrel makro file "), QStringLiteral(".tvm"), QStringLiteral("Tavrel makro file"),
            QStringLiteral("text/x-tavrel-macro"), QStringLiteral("text-x-tavrel-macro") },
    };
    return types;
}

Folders userFolders()
{
    return { envFolder("XDG_DATA_HOME", QStringLiteral("/.local/share")),
        envFolder("XDG_CONFIG_HOME", QStringLiteral("/.config")) };
}

bool isRegistered(const Folders &folders, const QString &mimeType)
{
    QFile file(mimeAppsFile(folders));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    bool inDefaults = false;
    const QByteArray key = mimeType.toUtf8() + '=';
    for (const QByteArray &raw : splitLines(file.readAll())) {
        const QByteArray line = raw.trimmed();
        if (isGroupLine(line))
            inDefaults = line == defaultsGroup;
        else if (inDefaults && line.startsWith(key))
            return line.mid(key.size()).split(';').value(0).trimmed() == DesktopFileName;
    }
    return false;
}

QByteArray withDefaults(const QByteArray &mimeApps, const QStringList &mimeTypes)
{
    QList<QByteArray> lines = splitLines(mimeApps);
    QList<QByteArray> missing;
    for (const QString &type : mimeTypes)
        missing.append(type.toUtf8());
    // Our entry goes first in each type's line; what followed stays
    // behind it, so the user's other choices are still offered.
    const auto ourLine = [](const QByteArray &type, const QByteArray &old) {
        QList<QByteArray> entries = entriesOf(old);
        entries.removeAll(DesktopFileName);
        entries.prepend(DesktopFileName);
        return type + '=' + entries.join(';') + ';';
    };
    int groupEnd = -1;
    bool inDefaults = false;
    for (int i = 0; i < lines.size(); ++i) {
        const QByteArray line = lines.at(i).trimmed();
        if (isGroupLine(line)) {
            inDefaults = line == defaultsGroup;
            if (inDefaults)
                groupEnd = i + 1;
            continue;
        }
        if (!inDefaults)
            continue;
        if (!line.isEmpty())
            groupEnd = i + 1;
        const int equals = line.indexOf('=');
        const QByteArray type = line.left(equals).trimmed();
        if (equals > 0 && missing.contains(type)) {
            lines[i] = ourLine(type, line.mid(equals + 1));
            missing.removeAll(type);
        }
    }
    QList<QByteArray> added;
    for (const QByteArray &type : missing)
        added.append(ourLine(type, QByteArray()));
    if (groupEnd < 0) {
        if (!lines.isEmpty() && !lines.last().trimmed().isEmpty())
            lines.append(QByteArray());
        lines.append(defaultsGroup);
        lines.append(added);
    } else {
        for (int i = 0; i < added.size(); ++i)
            lines.insert(groupEnd + i, added.at(i));
    }
    return lines.join('\n') + '\n';
}

QByteArray withoutDefaults(const QByteArray &mimeApps, const QStringList &mimeTypes)
{
    QList<QByteArray> lines = splitLines(mimeApps);
    bool inDefaults = false;
    bool changed = false;
    for (int i = 0; i < lines.size(); ++i) {
        const QByteArray line = lines.at(i).trimmed();
        if (isGroupLine(line)) {
            inDefaults = line == defaultsGroup;
            continue;
        }
        const int equals = line.indexOf('=');
        const QByteArray type = line.left(equals).trimmed();
        if (!inDefaults || equals <= 0 || !mimeTypes.contains(QString::fromUtf8(type)))
            continue;
        QList<QByteArray> others = entriesOf(line.mid(equals + 1));
        if (others.removeAll(DesktopFileName) == 0)
            continue; // not ours: left as it is
        changed = true;
        if (others.isEmpty())
            lines.removeAt(i--);
        else
            lines[i] = type + '=' + others.join(';') + ';';
    }
    return changed ? lines.join('\n') + '\n' : mimeApps;
}

QByteArray desktopEntry(const QString &program, const QStringList &mimeTypes)
{
    // The Exec key quotes a path with blanks; a backslash, quote, dollar or
    // backquote inside the quotes is escaped by the key's rules.
    QString exec = program;
    exec.replace(QLatin1Char('%'), QStringLiteral("%%"));
    if (exec.contains(QRegularExpression(QStringLiteral("[\\s\"'\\\\$`]")))) {
        exec.replace(QLatin1Char('\\'), QStringLiteral("\\\\\\\\"));
        for (const QChar special : { QLatin1Char('"'), QLatin1Char('`'), QLatin1Char('$') })
            exec.replace(special, QStringLiteral("\\\\") + special);
        exec = QLatin1Char('"') + exec + QLatin1Char('"');
    }
    return QStringLiteral("[Desktop Entry]\n"
                          "Type=Application\n"
                          "Name=Tavrel\n"
                          "GenericName=TeX Editor\n"
                          "Comment=Edit and compile TeX and LaTeX documents\n"
                          "Exec=%1 %F\n"
                          "Icon=tavrel\n"
                          "Terminal=false\n"
                          "Categories=Office;Publishing;Qt;\n"
                          "MimeType=%2;\n")
        .arg(exec, mimeTypes.join(QLatin1Char(';')))
        .toUtf8();
}

QByteArray mimePackage()
{
    return QByteArrayLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
        "  <mime-type type=\"text/x-tavrel-project\">\n"
        "    <sub-class-of type=\"text/plain\"/>\n"
        "    <comment>Tavrel project file</comment>\n"
        "    <icon name=\"text-x-tavrel-project\"/>\n"
        "    <glob pattern=\"*.tvp\"/>\n"
        "  </mime-type>\n"
        "  <mime-type type=\"text/x-tavrel-macro\">\n"
        "    <sub-class-of type=\"text/plain\"/>\n"
        "    <comment>Tavrel makro file</comment>\n"
        "    <icon name=\"text-x-tavrel-macro\"/>\n"
        "    <glob pattern=\"*.tvm\"/>\n"
        "  </mime-type>\n"
        "</mime-info>\n");
}

QString registerTypes(
    const Folders &folders, const QList<FileType> &types, const QString &program, const QString &iconFolder)
{
    if (types.isEmpty())
        return QString();
    const QStringList mimeTypes = mimeTypesOf(all());
    const QString mimeFolder = folders.dataHome + QStringLiteral("/mime");
    const QString applications = folders.dataHome + QStringLiteral("/applications");
    const QString icons = folders.dataHome + QStringLiteral("/icons/hicolor/48x48");
    QString error = save(mimeFolder + QStringLiteral("/packages/tavrel.xml"), mimePackage());
    if (error.isEmpty())
        error = save(applications + QLatin1Char('/') + QLatin1String(DesktopFileName), desktopEntry(program, mimeTypes));
    // The icons are a nicety: a missing picture leaves the theme's own.
    QFile picture(iconFolder + QStringLiteral("/tavrel.png"));
    if (error.isEmpty() && picture.open(QIODevice::ReadOnly)) {
        const QByteArray png = picture.readAll();
        error = save(icons + QStringLiteral("/apps/tavrel.png"), png);
        for (const QString &name : { QStringLiteral("text-x-tavrel-project"), QStringLiteral("text-x-tavrel-macro") })
            if (error.isEmpty())
                error = save(icons + QStringLiteral("/mimetypes/") + name + QStringLiteral(".png"), png);
    }
    QByteArray text;
    if (error.isEmpty())
        error = readMimeApps(folders, text);
    if (error.isEmpty())
        error = save(mimeAppsFile(folders), withDefaults(text, mimeTypesOf(types)));
    if (error.isEmpty())
        error = updateDatabases(folders);
    return error.isEmpty() ? QString() : tr("The file types could not be registered. %1").arg(error);
}

QString unregisterTypes(const Folders &folders, const QList<FileType> &types)
{
    if (types.isEmpty())
        return QString();
    QByteArray text;
    QString error = readMimeApps(folders, text);
    const QByteArray changed = withoutDefaults(text, mimeTypesOf(types));
    if (error.isEmpty() && changed != text)
        error = save(mimeAppsFile(folders), changed);
    if (error.isEmpty())
        error = updateDatabases(folders);
    return error.isEmpty() ? QString() : tr("The file types could not be unregistered. %1").arg(error);
}

} // namespace FileTypes
