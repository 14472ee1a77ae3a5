#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

// Reader and writer of the .REG text the default-settings files are kept in
// (headed "REGEDIT4" or "Windows Registry Editor Version 5.00"), for one
// key: only string values of the key itself are carried; everything else
// is reported as skipped.
namespace RegFile {

using Value = QPair<QString, QString>; // name, text
using Values = QList<Value>;

// The key the program's settings live under.
inline constexpr char SettingsKey[] = "HKEY_CURRENT_USER\\Software\\Tavrel2000";

enum class Header {
    Version5,
    Regedit4
};

struct ReadResult {
    bool ok = false;
    QString error; // why the text was refused, when !ok
    Values values; // string values of the key, in file order
    QStringList skipped; // one line per value or section left out, for the debug log
};

// Parses export text for the given key. Values of other keys and values of
// other kinds (dword, hex, deletions) are skipped.
ReadResult parse(const QString &text, const QString &key = QLatin1String(SettingsKey));

// Decodes file bytes: UTF-16 with a byte-order mark (as the Windows tool
// writes version 5 files), else UTF-8 when valid, else Latin-1.
QString decode(const QByteArray &bytes);

// Export text for the key with CR LF line ends.
QString write(const Values &values, Header header = Header::Version5,
    const QString &key = QLatin1String(SettingsKey));

} // namespace RegFile
