/*
 * Converts between .REG export text and a list of name/text pairs for one key. decode() turns file
 * bytes into text. parse() joins continued lines, checks the header, then keeps quoted string
 * values of the wanted section and records every other value and section in skipped. write() emits
 * the header, the key and each value, quoted with escaped(), as CR LF lines that parse() reads
 * back through readQuoted().
 */
#include "platform/RegFile.h"

#include <QStringDecoder>

namespace RegFile {

namespace {

const QString version5Header = QStringLiteral("Windows Registry Editor Version 5.00");
const QString regedit4Header = QStringLiteral("REGEDIT4");

// Reads a quoted text with \" and \\ escapes starting at the opening quote.
// Returns false when the closing quote is missing.
bool readQuoted(const QString &line, qsizetype &pos, QString &out)
{
    out.clear();
    ++pos; // opening quote
    while (pos < line.size()) {
        const QChar c = line.at(pos);
        if (c == QLatin1Char('\\') && pos + 1 < line.size()) {
            out += line.at(pos + 1);
            pos += 2;
        } else if (c == QLatin1Char('"')) {
            ++pos;
            return true;
        } else {
            out += c;
            ++pos;
        }
    }
    return false;
}

QString escaped(const QString &text)
{
    QString out;
    out.reserve(text.size() + 2);
    for (const QChar c : text) {
        if (c == QLatin1Char('\\') || c == QLatin1Char('"'))
            out += QLatin1Char('\\');
        out += c;
    }
    return out;
}

// Joins the continuation lines of hex values (a line ending in a backslash
// continues on the next one).
QStringList logicalLines(const QString &text)
{
    QStringList lines;
    QString current;
    bool continued = false;
    // Lines are split on LF and a trailing CR is dropped, so CR LF and LF files read alike.
    for (QString line : text.split(QLatin1Char('\n'))) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (continued)
            current += line.trimmed();
        else
            current = line;
        // A section header ending in a backslash is not continued.
        continued = current.endsWith(QLatin1Char('\\')) && !current.trimmed().startsWith(QLatin1Char('['));
        if (continued) {
            current.chop(1);
            continue;
        }
        lines.append(current);
    }
    // A continued line at the end of the text is still kept.
    if (continued)
        lines.append(current);
    return lines;
}

} // namespace

QString decode(const QByteArray &bytes)
{
    // Only a byte-order mark selects UTF-16, and the mark is dropped.
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        auto decoder = QStringDecoder(bytes.startsWith("\xFF\xFE") ? QStringDecoder::Utf16LE
                                                                   : QStringDecoder::Utf16BE);
        return decoder(bytes.mid(2));
    }
    const QByteArray body = bytes.startsWith("\xEF\xBB\xBF") ? bytes.mid(3) : bytes;
    // Any invalid UTF-8 makes hasError() true, and the whole body is then read as Latin-1, so a
    // file is never half converted.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8(body);
    if (!utf8.hasError())
        return text;
    return QString::fromLatin1(body);
}

ReadResult parse(const QString &text, const QString &key)
{
    ReadResult result;
    const QStringList lines = logicalLines(text);
    qsizetype first = 0;
    // Blank lines before the header are allowed.
    while (first < lines.size() && lines.at(first).trimmed().isEmpty())
        ++first;
    const QString header = first < lines.size() ? lines.at(first).trimmed() : QString();
    if (header != version5Header && header != regedit4Header) {
        result.error = QStringLiteral("not a registry export file (missing header)");
        return result;
    }

    bool inKey = false;
    QString section;
    for (qsizetype i = first + 1; i < lines.size(); ++i) {
        const QString line = lines.at(i).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')))
            continue;
        if (line.startsWith(QLatin1Char('['))) {
            section = line.mid(1, line.lastIndexOf(QLatin1Char(']')) - 1);
            // Key names are compared without regard to case; values of any other section are
            // skipped until the next header.
            inKey = section.compare(key, Qt::CaseInsensitive) == 0;
            if (!inKey)
                result.skipped.append(QStringLiteral("key [%1] skipped").arg(section));
            continue;
        }
        if (!inKey)
            continue;
        QString name;
        qsizetype pos = 0;
        // Default values ("@=") are not carried.
        if (line.startsWith(QLatin1Char('@'))) {
            result.skipped.append(QStringLiteral("default value of [%1] skipped").arg(section));
            continue;
        }
        // Needs a quoted name followed directly by '=': "Font"="Arial" gives the name Font and the
        // value Arial.
        if (!line.startsWith(QLatin1Char('"')) || !readQuoted(line, pos, name)
            || pos >= line.size() || line.at(pos) != QLatin1Char('=')) {
            result.skipped.append(QStringLiteral("unreadable line skipped: %1").arg(line));
            continue;
        }
        ++pos;
        QString value;
        // Text after the value's closing quote is ignored.
        if (pos < line.size() && line.at(pos) == QLatin1Char('"') && readQuoted(line, pos, value)) {
            result.values.append({ name, value });
        } else {
            // The kind is the text before the first colon: dword:00000001 gives dword, and a
            // deletion "=-" gives "-".
            const QString kind = line.mid(pos).section(QLatin1Char(':'), 0, 0);
            result.skipped.append(QStringLiteral("value \"%1\" of kind %2 skipped").arg(name, kind));
        }
    }
    // ok is true once the header matched, even when every value was skipped.
    result.ok = true;
    return result;
}

QString write(const Values &values, Header header, const QString &key)
{
    const QString eol = QStringLiteral("\r\n");
    // A blank line follows the header, as in the exports parse() reads.
    QString out = (header == Header::Version5 ? version5Header : regedit4Header) + eol + eol;
    out += QLatin1Char('[') + key + QLatin1Char(']') + eol;
    for (const Value &v : values)
        out += QLatin1Char('"') + escaped(v.first) + QStringLiteral("\"=\"") + escaped(v.second)
            + QLatin1Char('"') + eol;
    // A final blank line closes the key's section.
    out += eol;
    return out;
}

} // namespace RegFile
