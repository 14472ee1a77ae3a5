#include "base/SettingsStore.h"

#include "platform/AppPaths.h"

#include <QSettings>

#include <atomic>

namespace {

const QString section = QStringLiteral("Tavrel2000");

std::atomic<int> operations { 0 };

// One operation on the store: opens the section and syncs when done.
class Session {
public:
    explicit Session(const QString &fileName) : settings_(fileName, QSettings::IniFormat)
    {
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
    Session s(fileName_);
    SettingsValues values;
    const QStringList keys = s->childKeys();
    for (const QString &key : keys)
        values.values_.insert(key, asText(s->value(key)));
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
    Session s(fileName_);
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
