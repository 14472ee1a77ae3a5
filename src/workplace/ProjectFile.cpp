/*
 * Converts project files between bytes and plain data. parse decodes the text, keeps the caption
 * and turns each later line into a step (a file, possibly marked main, or a move up) with its line
 * number, leaving the building of the tree to the caller. write produces the same form for a flat
 * list of members. parseLegacy reads the older sectioned form into a file list and main-file
 * number. Both readers decode through decode and split the text with SplitLines.
 */
#include "workplace/ProjectFile.h"

#include "base/TextHelpers.h"

#include <QCoreApplication>
#include <QHash>
#include <QStringConverter>

#include <algorithm>

namespace ProjectFile {

namespace {

QString decode(const QByteArray &bytes)
{
    // Stateless, so the decoder keeps no partial sequence between calls and hasError reports any
    // invalid byte in this one input; Latin-1 maps every byte and cannot fail.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringConverter::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    return QString::fromLatin1(bytes);
}

const QString upLine = QStringLiteral("***");

} // namespace

Contents parse(const QByteArray &bytes)
{
    Contents contents;
    const QStringList lines = SplitLines(decode(bytes));
    // Empty input gives an empty caption, no steps and legacy false.
    if (lines.isEmpty())
        return contents;
    contents.caption = lines.first();
    // Only an exact "[Project]" first line marks the older form; no steps are read, and the caller
    // must use parseLegacy.
    if (contents.caption == QLatin1String("[Project]")) {
        contents.legacy = true;
        return contents;
    }
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QString &line = lines[i];
        if (line.isEmpty())
            continue;
        // Any character below 0x20 except tab marks the line as damaged. Every such line is
        // skipped, but only the first is reported.
        const bool damaged = std::any_of(line.cbegin(), line.cend(), [](QChar ch) {
            return ch.unicode() < 0x20 && ch != QLatin1Char('\t');
        });
        if (damaged) {
            if (contents.error.isEmpty())
                contents.error = QCoreApplication::translate("ProjectFile", "Line %1 is not a file name.").arg(i + 1);
            continue;
        }
        Step step;
        // 1-based and counting the caption and the skipped empty lines, so the number matches the
        // line in the file.
        step.line = i + 1;
        if (line == upLine) {
            step.up = true;
        } else if (line.endsWith(QLatin1Char('@'))) {
            step.path = line.chopped(1);
            step.main = true;
        } else {
            step.path = line;
        }
        if (step.up || !step.path.isEmpty())
            contents.steps.append(step);
    }
    return contents;
}

QByteArray write(const QString &caption, const QList<Member> &members)
{
    // Each member is followed by "***", so all sit at the top level. Two members give "Cap",
    // "a.tex@", "***", "b.tex", "***", "***", each ended by CR LF.
    QString text = caption + QLatin1String("\r\n");
    for (const Member &member : members) {
        text += member.path;
        if (member.main)
            text += QLatin1Char('@');
        text += QLatin1String("\r\n") + upLine + QLatin1String("\r\n");
    }
    text += upLine + QLatin1String("\r\n");
    return text.toUtf8();
}

bool parseLegacy(const QByteArray &bytes, Legacy &legacy, QString &error)
{
    // Section and key names ignore case, as in the key files this form
    // comes from; values are taken as they stand (paths keep backslashes).
    // A damaged line is reported, and the files that can be read are kept.
    error.clear();
    // Keeps only the first fault; later ones are still skipped but not reported.
    const auto noteError = [&error](const QString &text) {
        if (error.isEmpty())
            error = text;
    };
    QHash<QString, QHash<QString, QString>> sections;
    QString section;
    const QStringList lines = SplitLines(decode(bytes));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString line = lines[i].trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')))
            continue;
        if (line.startsWith(QLatin1Char('['))) {
            if (!line.endsWith(QLatin1Char(']'))) {
                noteError(QCoreApplication::translate("ProjectFile", "Line %1: unfinished section name \"%2\".")
                              .arg(i + 1)
                              .arg(line));
                continue;
            }
            // Lowercased, so "[ProjectFiles]" and "[projectfiles]" name the same section; key
            // lines before any section go under an empty section name.
            section = line.mid(1, line.size() - 2).trimmed().toLower();
            continue;
        }
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        // -1 means no "=", 0 means an empty key; both are faults.
        if (equals <= 0) {
            noteError(QCoreApplication::translate("ProjectFile", "Line %1: \"%2\" is not of the form key=value.")
                          .arg(i + 1)
                          .arg(line));
            continue;
        }
        QHash<QString, QString> &keys = sections[section];
        const QString key = line.left(equals).trimmed().toLower();
        // When a key repeats in a section, its first value wins.
        if (!keys.contains(key))
            keys.insert(key, line.mid(equals + 1).trimmed());
    }
    const QHash<QString, QString> files = sections.value(QStringLiteral("projectfiles"));
    // Numbering must run without gaps: File1 and File3 alone give only File1.
    for (int k = 1;; ++k) {
        const QString value = files.value(QStringLiteral("file%1").arg(k));
        if (value.isEmpty())
            break;
        legacy.files.append(value);
    }
    bool ok = false;
    const QString number = sections.value(QStringLiteral("mainfile")).value(QStringLiteral("filenumber"));
    // A FileNumber with no matching FileN keeps its number but leaves mainPath empty.
    legacy.mainNumber = number.isEmpty() ? -1 : number.toInt(&ok);
    if (!number.isEmpty() && !ok) {
        noteError(QCoreApplication::translate("ProjectFile", "FileNumber \"%1\" is not a number.").arg(number));
        legacy.mainNumber = -1;
    }
    if (legacy.mainNumber != -1)
        legacy.mainPath = files.value(QStringLiteral("file%1").arg(legacy.mainNumber));
    // The files read so far stay in legacy even when false is returned.
    return error.isEmpty();
}

} // namespace ProjectFile
