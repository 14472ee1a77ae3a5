#include "SettingsStore.h"

#include "AppPaths.h"

#include <QSettings>

namespace {

const QString section = QStringLiteral("Tavrel2000");

// One operation on the store: opens the section and syncs when done.
class Session
{
public:
    explicit Session(const QString &fileName) : settings_(fileName, QSettings::IniFormat)
    {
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

} // namespace

SettingsStore::SettingsStore(QString fileName)
    : fileName_(fileName.isEmpty() ? AppPaths::settingsFile() : std::move(fileName))
{
}

QString SettingsStore::readString(const QString &name, const QString &def) const
{
    Session s(fileName_);
    const QVariant value = s->value(name);
    return value.isValid() ? asText(value) : def;
}

int SettingsStore::readInteger(const QString &name, int def) const
{
    bool ok = false;
    const int value = readString(name, QString()).trimmed().toInt(&ok, 10);
    return ok ? value : def;
}

bool SettingsStore::readBool(const QString &name, bool def) const
{
    return readInteger(name, def ? 1 : 0) != 0;
}

void SettingsStore::writeString(const QString &name, const QString &value) const
{
    Session s(fileName_);
    s->setValue(name, value);
}

void SettingsStore::writeInteger(const QString &name, int value) const
{
    writeString(name, QString::number(value));
}

void SettingsStore::writeBool(const QString &name, bool value) const
{
    writeString(name, value ? QStringLiteral("1") : QStringLiteral("0"));
}

QStringList SettingsStore::readList(const QString &name) const
{
    Session s(fileName_);
    QStringList list;
    for (int i = 1;; ++i) {
        const QString value = asText(s->value(name + QString::number(i)));
        if (value.isEmpty())
            break;
        list.append(value);
    }
    return list;
}

void SettingsStore::writeList(const QString &name, const QStringList &values) const
{
    Session s(fileName_);
    for (int i = 0; i < values.size(); ++i)
        s->setValue(name + QString::number(i + 1), values.at(i));
    s->setValue(name + QString::number(values.size() + 1), QString());
}

bool SettingsStore::keyExists() const
{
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
        values.append({key, asText(s->value(key))});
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
    QSettings settings(fileName_, QSettings::IniFormat);
    return settings.isWritable();
}
