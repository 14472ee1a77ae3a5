// tavrel-cli outline: the sections and included files of a TeX document.
#include "base/TextHelpers.h"
#include "cli/CliCommon.h"
#include "cli/Commands.h"
#include "cli/JsonString.h"
#include "platform/AppPaths.h"
#include "workplace/StructureScan.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

const char usage[] = "usage: tavrel-cli outline FILE.tex [--commands FILE]";

// One entry as one line of JSON, written straight out: building a
// QJsonObject per entry costs more than the scan.
void writeEntry(const StructureEntry &entry)
{
    static std::string line;
    line.clear();
    line += "{\"kind\":\"";
    line += entry.kind == StructureEntry::Kind::Root  ? "root"
        : entry.kind == StructureEntry::Kind::Section ? "section"
                                                      : "file";
    line += "\",\"caption\":";
    JsonString::append(line, entry.caption);
    line += ",\"level\":";
    line += std::to_string(entry.level);
    line += ",\"position\":";
    line += std::to_string(entry.position);
    line += ",\"parent\":";
    line += std::to_string(entry.parent);
    line += ",\"path\":";
    JsonString::append(line, entry.includeFile);
    line += "}\n";
    std::fwrite(line.data(), 1, line.size(), stdout);
}

// How many bytes at the end of data begin a UTF-8 sequence that the next
// read completes; they wait for it, so no character is split.
qsizetype incompleteTail(const char *data, qsizetype size)
{
    for (qsizetype i = size - 1; i >= 0 && i >= size - 3; --i) {
        const auto byte = static_cast<unsigned char>(data[i]);
        if (byte < 0x80)
            return 0;
        if (byte < 0xC0)
            continue; // a continuation byte: look further back for its start
        const qsizetype length = byte < 0xE0 ? 2 : byte < 0xF0 ? 3
            : byte < 0xF8                                      ? 4
                                                               : 1;
        return size - i < length ? size - i : 0;
    }
    return 0;
}

// Feeds the file to the scanner in pieces, so the document is never held
// whole. The text is UTF-8, or Latin-1 when the file is not valid UTF-8, as
// documents are decoded; a byte order mark is dropped only at the start.
bool scanFile(QFile &file, StructureScanner &scanner, QString &why)
{
    // A pipe is read once, so it is taken for UTF-8.
    const bool latin1 = !file.isSequential() && !IsValidUtf8(file);
    if (!file.isSequential() && !file.seek(0)) {
        why = file.fileName() + QStringLiteral(": ") + file.errorString();
        return false;
    }
    constexpr qsizetype chunk = 1 << 20;
    // Both buffers are reused: fresh ones for every piece cost more in page
    // faults than the scan itself.
    QByteArray bytes(chunk + 4, Qt::Uninitialized);
    QString text(chunk + 4, Qt::Uninitialized);
    qsizetype kept = 0;
    bool first = true;
    for (;;) {
        const qint64 got = file.read(bytes.data() + kept, chunk);
        if (got < 0) {
            why = file.fileName() + QStringLiteral(": ") + file.errorString();
            return false;
        }
        const qsizetype size = kept + qsizetype(got);
        const qsizetype tail = got == 0 || latin1 ? 0 : incompleteTail(bytes.constData(), size);
        QStringDecoder decoder(latin1 ? QStringConverter::Latin1 : QStringConverter::Utf8,
            first ? QStringConverter::Flag::Stateless
                  : QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
        first = first && size == tail; // the mark counts only before any text
        const QChar *end = decoder.appendToBuffer(text.data(), QByteArrayView(bytes.constData(), size - tail));
        const QStringView piece(text.constData(), end - text.constData());
        if (got == 0) {
            scanner.finish(piece);
            return true;
        }
        scanner.addText(piece);
        std::memmove(bytes.data(), bytes.constData() + size - tail, size_t(tail));
        kept = tail;
    }
}

} // namespace

int runOutline(const QStringList &arguments)
{
    QString input;
    QString commandsPath;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &argument = arguments[i];
        if (argument == QLatin1String("--commands")) {
            if (++i == arguments.size())
                return Cli::usageError(QStringLiteral("--commands needs a file; ") + QLatin1String(usage));
            commandsPath = arguments[i];
        } else if (argument.startsWith(QLatin1Char('-')) && argument.size() > 1) {
            return Cli::usageError(QStringLiteral("unknown option \"") + argument + QStringLiteral("\"; ")
                + QLatin1String(usage));
        } else if (input.isEmpty()) {
            input = argument;
        } else {
            return Cli::usageError(QStringLiteral("one document only; ") + QLatin1String(usage));
        }
    }
    if (input.isEmpty())
        return Cli::usageError(QLatin1String(usage));
    if (commandsPath.isEmpty())
        commandsPath = AppPaths::programDir() + QStringLiteral("/Struct.txt");

    QString why;
    const std::optional<QByteArray> list = Cli::readFile(commandsPath, why);
    if (!list)
        return Cli::inputError(why);
    const QStringList commands = SplitStructureCommands(Cli::decodeUtf8(*list));

    QFile file(input);
    if (!file.open(QIODevice::ReadOnly))
        return Cli::inputError(input + QStringLiteral(": ") + file.errorString());
    // Included files resolve against the document's folder, so it needs one.
    const QString document = QDir::toNativeSeparators(QFileInfo(input).absoluteFilePath());
    StructureScanOptions options;
    options.onEntry = writeEntry;
    options.keepEntries = false;
    StructureScanner scanner(commands, document, QString(), options);
    if (!scanFile(file, scanner, why))
        return Cli::inputError(why);
    return Cli::Success;
}
