#include "base/SettingsStore.h"

#include "platform/AppPaths.h"

#include <QHash>
#include <QMutex>
#include <QSettings>

#include <atomic>
#include <filesystem>
#include <memory>
#include <system_error>

namespace {

const QString section = QStringLiteral("Tavrel2000");

std::atomic<int> operations { 0 };

// Qt keeps a file's parsed contents while a QSettings object uses it and
// reads the file again only when its time stamp or size changed; a file
// larger than Qt's small cache of unused files would otherwise be parsed
// again by every operation (seconds at start for a settings file padded
// with keys). One idle object per file keeps the parsed copy; outside
// changes are still read at the next operation.
void keepParsed(const QString &fileName)
{
    static QMutex mutex;
    static QHash<QString, std::shared_ptr<QSettings>> kept;
    const QMutexLocker lock(&mutex);
    if (!kept.contains(fileName))
        kept.insert(fileName, std::make_shared<QSettings>(fileName, QSettings::IniFormat));
}

// The file's identity as far as a change shows: its size and time stamp
// (nanoseconds where the file system keeps them).
struct FileStamp {
    std::uintmax_t size = 0;
    std::filesystem::file_time_type modified;
    bool operator==(const FileStamp &) const = default;
};

std::optional<FileStamp> stampOf(const QString &fileName)
{
    std::error_code error;
    const std::filesystem::path path = fileName.toStdU16String();
    FileStamp stamp;
    stamp.size = std::filesystem::file_size(path, error);
    if (error)
        return std::nullopt;
    stamp.modified = std::filesystem::last_write_time(path, error);
    if (error)
        return std::nullopt;
    return stamp;
}

// The whole section as last read, per file: the readers at start ask for it
// several times, and building it anew each time costs seconds when the file
// is padded with hundreds of thousands of keys.
class SectionCache {
public:
    std::optional<QHash<QString, QString>> find(const QString &fileName, const FileStamp &stamp)
    {
        const QMutexLocker lock(&mutex_);
        const auto it = entries_.constFind(fileName);
        if (it == entries_.cend() || !(it->stamp == stamp))
            return std::nullopt;
        return it->values;
    }
    void keep(const QString &fileName, const FileStamp &stamp, const QHash<QString, QString> &values)
    {
        const QMutexLocker lock(&mutex_);
        entries_.insert(fileName, { stamp, values });
    }
    void forget(const QString &fileName)
    {
        const QMutexLocker lock(&mutex_);
        entries_.remove(fileName);
    }

private:
    struct Entry {
        FileStamp stamp;
        QHash<QString, QString> values;
    };
    QMutex mutex_;
    QHash<QString, Entry> entries_;
};

SectionCache &sectionCache()
{
    static SectionCache cache;
    return cache;
}

// One operation on the store: opens the section and syncs when done.
class Session {
public:
    explicit Session(const QString &fileName) : settings_(fileName, QSettings::IniFormat)
    {
        keepParsed(fileName);
        ++operations;
        settings_.beginGroup(section);
    }
    ~Session()
    {
        settings_.endGroup();
        settings_.sync();
    }
    QSettings *operator->() { return &settings_; }

private:
    QSettings settings_;
};

// QSettings turns a hand-written value with unquoted commas into a list;
// it was one text in the store, so it is joined again.
QString asText(const QVariant &value)
{
    if (value.typeId() == QMetaType::QStringList)
        return value.toStringList().join(QStringLiteral(", "));
    return value.toString();
}

std::optional<QString> textOf(const QVariant &value)
{
    return value.isValid() ? std::optional<QString>(asText(value)) : std::nullopt;
}

template <typename Lookup>
QStringList readList(const ListSetting &list, Lookup text)
{
    QStringList values;
    for (int i = 1;; ++i) {
        const std::optional<QString> value = text(list.keyAt(i));
        if (!value || value->isEmpty())
            break;
        values.append(*value);
    }
    return values;
}

} // namespace

QStringList SettingsValues::read(const ListSetting &list) const
{
    return readList(list, [this](const QString &key) { return text(key); });
}

std::optional<QString> SettingsValues::text(const QString &key) const
{
    const auto it = values_.constFind(key);
    return it == values_.cend() ? std::nullopt : std::optional<QString>(*it);
}

void SettingsBatch::write(const ListSetting &list, const QStringList &values)
{
    for (int i = 0; i < values.size(); ++i)
        values_.append({ list.keyAt(i + 1), values.at(i) });
    values_.append({ list.keyAt(int(values.size()) + 1), QString() });
}

SettingsStore::SettingsStore(QString fileName)
    : fileName_(fileName.isEmpty() ? AppPaths::settingsFile() : std::move(fileName))
{
}

std::optional<QString> SettingsStore::text(const QString &key) const
{
    Session s(fileName_);
    return textOf(s->value(key));
}

QStringList SettingsStore::read(const ListSetting &list) const
{
    Session s(fileName_);
    return readList(list, [&s](const QString &key) { return textOf(s->value(key)); });
}

void SettingsStore::write(const ListSetting &list, const QStringList &values) const
{
    SettingsBatch batch;
    batch.write(list, values);
    write(batch);
}

SettingsValues SettingsStore::readAll() const
{
    SettingsValues values;
    const std::optional<FileStamp> before = stampOf(fileName_);
    if (before) {
        if (auto kept = sectionCache().find(fileName_, *before)) {
            ++operations;
            values.values_ = std::move(*kept);
            return values;
        }
    }
    {
        Session s(fileName_);
        const QStringList keys = s->childKeys();
        values.values_.reserve(keys.size());
        for (const QString &key : keys)
            values.values_.insert(key, asText(s->value(key)));
    }
    // Kept only when nobody wrote the file while it was read.
    if (before && stampOf(fileName_) == before)
        sectionCache().keep(fileName_, *before, values.values_);
    return values;
}

void SettingsStore::write(const SettingsBatch &batch) const
{
    writeValues(batch.values());
}

bool SettingsStore::keyExists() const
{
    ++operations;
    QSettings settings(fileName_, QSettings::IniFormat);
    return settings.childGroups().contains(section);
}

bool SettingsStore::valueExists(const QString &name) const
{
    Session s(fileName_);
    return s->contains(name);
}

QList<QPair<QString, QString>> SettingsStore::allValues() const
{
    Session s(fileName_);
    QList<QPair<QString, QString>> values;
    const QStringList keys = s->childKeys();
    for (const QString &key : keys)
        values.append({ key, asText(s->value(key)) });
    return values;
}

void SettingsStore::writeValues(const QList<QPair<QString, QString>> &values) const
{
    sectionCache().forget(fileName_);
    Session s(fileName_);
    // An unchanged value is left out: any change makes Qt read the whole file
    // again under its lock, and most writes at start store what is there.
    for (const auto &value : values) {
        const QVariant stored = s->value(value.first);
        if (!stored.isValid() || asText(stored) != value.second)
            s->setValue(value.first, value.second);
    }
}

void SettingsStore::replaceValues(const QList<QPair<QString, QString>> &values, const QStringList &kept) const
{
    sectionCache().forget(fileName_);
    Session s(fileName_);
    const QStringList keys = s->childKeys();
    for (const QString &key : keys)
        if (!kept.contains(key))
            s->remove(key);
    for (const auto &value : values)
        s->setValue(value.first, value.second);
}

bool SettingsStore::writable() const
{
    ++operations;
    QSettings settings(fileName_, QSettings::IniFormat);
    return settings.isWritable();
}

int SettingsStore::operationCount()
{
    return operations;
}
