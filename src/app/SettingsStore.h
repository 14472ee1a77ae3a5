#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

// The program's settings: named string values in one section, "Tavrel2000"
// of an INI file here (the registry key Software\Tavrel2000 on Windows).
// Integers are decimal text and booleans "1"/"0"; reading falls back to the
// caller's default as the rules below say. Every call opens the store anew
// and syncs it at its end, so nothing is cached and the last writer wins.
class SettingsStore
{
public:
    // The file defaults to AppPaths::settingsFile().
    explicit SettingsStore(QString fileName = QString());

    QString fileName() const { return fileName_; }

    // The stored text if the value exists (an empty one included), else def.
    QString readString(const QString &name, const QString &def) const;
    // The stored decimal integer; def when missing or not an integer.
    int readInteger(const QString &name, int def) const;
    // Read as an integer with default 1 or 0; true when not 0.
    bool readBool(const QString &name, bool def) const;

    void writeString(const QString &name, const QString &value) const;
    void writeInteger(const QString &name, int value) const;
    void writeBool(const QString &name, bool value) const;

    // Name1, Name2, ... up to the first missing or empty value.
    QStringList readList(const QString &name) const;
    // Writes every entry and then one empty entry after the last, so a
    // shorter list hides the tail of a longer old one.
    void writeList(const QString &name, const QStringList &values) const;

    bool keyExists() const;
    bool valueExists(const QString &name) const;

    // All values of the section sorted by name, and a bulk write; used by
    // the default-settings import and export.
    QList<QPair<QString, QString>> allValues() const;
    void writeValues(const QList<QPair<QString, QString>> &values) const;

    // Whether the backing file can be written (false on a read-only disk).
    bool writable() const;

private:
    QString fileName_;
};
