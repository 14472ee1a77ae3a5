#include "app/RecentFiles.h"

#include "base/Settings.h"
#include "base/SettingsStore.h"

#include <QFileInfo>

void RecentFiles::load(const QStringList &paths)
{
    paths_ = paths.mid(0, MaxEntries);
    firstNumber_ = 1;
}

void RecentFiles::read(const SettingsStore &store)
{
    load(store.read(Settings::Quickload));
}

void RecentFiles::write(SettingsBatch &settings) const
{
    settings.write(Settings::Quickload, paths_);
}

void RecentFiles::registerFile(const QString &path)
{
    paths_.removeOne(path);
    while (paths_.size() >= MaxEntries)
        paths_.removeLast();
    paths_.prepend(path);
    firstNumber_ = 0;
}

QString RecentFiles::caption(int index) const
{
    return QLatin1Char('&') + accelerator(index + firstNumber_) + QLatin1Char(' ') + shortPath(paths_.at(index));
}

QString RecentFiles::accelerator(int number)
{
    return number <= 9 ? QString::number(number) : QString(QChar(number + 55));
}

QString RecentFiles::shortPath(const QString &path)
{
    if (path.size() < 30)
        return path;
    return path.left(3) + QStringLiteral("...") + path.right(31);
}

RecentFiles::Kind RecentFiles::kindOf(const QString &path)
{
    const QString extension = QFileInfo(path).suffix().toUpper();
    if (extension == QLatin1String("TVP"))
        return Kind::Project;
    if (extension == QLatin1String("BIB"))
        return Kind::Bib;
    if (extension == QLatin1String("TEX"))
        return Kind::TeX;
    return Kind::Other;
}
