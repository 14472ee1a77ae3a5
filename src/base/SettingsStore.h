#pragma once

#include "base/Setting.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <type_traits>

// The typed reads of one value, the same for the store and for values read
// from it at once: Source::text(key) gives the key's stored text, or none.
template <typename Source>
class TypedReads {
public:
    template <typename T>
    T read(const Setting<T> &setting) const
    {
        return read(setting, setting.defaultValue);
    }
    // For a value whose default is known only at run time.
    template <typename T>
    T read(const Setting<T> &setting, const std::type_identity_t<T> &runDefault) const
    {
        return SettingText::decode(static_cast<const Source *>(this)->text(setting.key), runDefault);
    }
};

// Values read from the store in one operation, for a reader that needs
// several of them at once (the window state at start, the options, the
// program list). The reading rules are the store's.
class SettingsValues : public TypedReads<SettingsValues> {
public:
    using TypedReads::read;
    QStringList read(const ListSetting &list) const;

private:
    friend class SettingsStore;
    friend class TypedReads<SettingsValues>;
    std::optional<QString> text(const QString &key) const;

    QHash<QString, QString> values_;
};

// Values to be written to the store in one operation (the window state at
// close), in the store's encoding.
class SettingsBatch {
public:
    template <typename T>
    void write(const Setting<T> &setting, const std::type_identity_t<T> &value)
    {
        values_.append({ setting.key, SettingText::encode(value) });
    }
    void write(const ListSetting &list, const QStringList &values);

    const QList<QPair<QString, QString>> &values() const { return values_; }

private:
    QList<QPair<QString, QString>> values_;
};

// The program's settings: named string values in one section, "Tavrel2000"
// of an INI file, declared with their types and defaults in Settings.h. Every operation
// opens the store anew and syncs it at its end, so a change by another
// process shows at the next operation and the last writer wins; what was
// parsed is kept only while the file's size and time stamp stay the same.
class SettingsStore : public TypedReads<SettingsStore> {
public:
    // The file defaults to AppPaths::settingsFile().
    explicit SettingsStore(QString fileName = QString());

    QString fileName() const { return fileName_; }

    using TypedReads::read;
    // The whole list in one operation.
    QStringList read(const ListSetting &list) const;

    template <typename T>
    void write(const Setting<T> &setting, const std::type_identity_t<T> &value) const
    {
        SettingsBatch batch;
        batch.write(setting, value);
        write(batch);
    }
    void write(const ListSetting &list, const QStringList &values) const;

    // The whole section, read in one operation.
    SettingsValues readAll() const;
    // Several values written in one operation.
    void write(const SettingsBatch &batch) const;

    bool keyExists() const;
    bool valueExists(const QString &name) const;

    // All values of the section sorted by name, and a bulk write; used by
    // the default-settings import and export.
    QList<QPair<QString, QString>> allValues() const;
    void writeValues(const QList<QPair<QString, QString>> &values) const;
    // Empties the section except for the names in kept, then writes values,
    // in one operation.
    void replaceValues(const QList<QPair<QString, QString>> &values, const QStringList &kept) const;

    // Whether the backing file can be written (false on a read-only disk).
    bool writable() const;

    // How many operations have opened a store in this process; lets tests
    // see that what belongs together is read or written at once.
    static int operationCount();

private:
    friend class TypedReads<SettingsStore>;
    std::optional<QString> text(const QString &key) const;

    QString fileName_;
};
