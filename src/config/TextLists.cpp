#include "config/TextLists.h"

#include "base/TextHelpers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStringDecoder>

#include <algorithm>

namespace {

const QString scutMarker = QStringLiteral("[SCUT]");
const QString eofMarker = QStringLiteral("[EOF]");
const QString crlf = QStringLiteral("\r\n");

// A marker, or a marker behind one or more backslashes (an escaped one).
bool looksLikeMarker(const QString &line)
{
    static const QRegularExpression marker(QStringLiteral(R"(^\\*\[(SCUT|EOF)\]$)"));
    return marker.match(line).hasMatch();
}

} // namespace

namespace ShortcutFile {

QList<TextShortcut> parse(QStringView text)
{
    const QStringList lines = SplitLines(text);
    QList<TextShortcut> shortcuts;
    qsizetype i = 0;
    while (i < lines.size() && lines.at(i) != scutMarker && lines.at(i) != eofMarker)
        ++i;
    while (i < lines.size() && lines.at(i) == scutMarker) {
        TextShortcut shortcut;
        ++i;
        if (i < lines.size() && lines.at(i) != scutMarker && lines.at(i) != eofMarker)
            shortcut.name = lines.at(i++);
        if (i < lines.size() && lines.at(i) != scutMarker && lines.at(i) != eofMarker)
            shortcut.description = lines.at(i++);
        for (; i < lines.size() && lines.at(i) != scutMarker && lines.at(i) != eofMarker; ++i) {
            const QString &line = lines.at(i);
            shortcut.code.append(looksLikeMarker(line) ? line.mid(1) : line);
        }
        if (!shortcut.name.isEmpty())
            shortcuts.append(shortcut);
    }
    return shortcuts;
}

QString format(const QList<TextShortcut> &shortcuts)
{
    QString text;
    for (const TextShortcut &shortcut : shortcuts) {
        if (shortcut.name.isEmpty())
            continue;
        text += scutMarker + crlf + shortcut.name + crlf + shortcut.description + crlf;
        for (const QString &line : shortcut.code)
            text += (looksLikeMarker(line) ? QStringLiteral("\\") + line : line) + crlf;
    }
    return text + eofMarker + crlf;
}

int insertionRow(const QList<TextShortcut> &shortcuts, const QString &name)
{
    // Byte-wise as the file holds them: UTF-16 order matches for the
    // characters a name is made of, and upper case sorts first.
    const auto it = std::find_if(shortcuts.cbegin(), shortcuts.cend(),
        [&name](const TextShortcut &shortcut) { return shortcut.name.compare(name, Qt::CaseSensitive) >= 0; });
    return int(it - shortcuts.cbegin());
}

} // namespace ShortcutFile

namespace TextListFile {

Read read(const QString &fileName)
{
    Read result;
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        result.error = file.errorString();
        return result;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        result.error = file.errorString();
        return result;
    }
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8(bytes);
    if (utf8.hasError())
        text = QString::fromLatin1(bytes);
    result.ok = true;
    result.text = text;
    return result;
}

bool write(const QString &fileName, const QString &text, QString *error)
{
    QDir().mkpath(QFileInfo(fileName).absolutePath());
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(text.toUtf8()) < 0 || !file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

QStringList lines(QStringView text)
{
    QStringList result = SplitLines(text);
    result.removeIf([](const QString &line) { return line.trimmed().isEmpty(); });
    return result;
}

QString joinLines(const QStringList &lines)
{
    QString text;
    for (const QString &line : lines)
        text += line + crlf;
    return text;
}

} // namespace TextListFile
