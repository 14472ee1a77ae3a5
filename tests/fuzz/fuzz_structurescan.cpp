// Fuzz target for the structure scan. Input: one byte of settings, then
// either a document (scanned with the usual command list) or, with bit 1 of
// the settings, a command list, a NUL byte and a document. With bit 0 the
// document is raw UTF-16, else UTF-8. Besides not crashing or hanging, the scan must
// give the same entries when the text comes in pieces, stop with a prefix of
// them when aborted, and build a well-formed tree.
#include "workplace/StructureScan.h"

#include <QString>
#include <QStringList>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

void checkTree(const QList<StructureEntry> &entries)
{
    qint64 previous = -1;
    for (qsizetype i = 1; i < entries.size(); ++i) {
        const StructureEntry &e = entries[i];
        check(e.parent >= 0 && e.parent < i);
        const StructureEntry &parent = entries[e.parent];
        check(parent.kind != StructureEntry::Kind::File);
        check(!e.caption.isEmpty());
        check(e.position > previous);
        previous = e.position;
        if (e.kind == StructureEntry::Kind::File)
            check(e.level == parent.level + 1 && !e.includeFile.isEmpty());
        else
            check(e.kind == StructureEntry::Kind::Section && e.level > parent.level);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    const uint8_t settings = data[0];
    const char *bytes = reinterpret_cast<const char *>(data + 1);
    const qsizetype length = qsizetype(size - 1);

    QStringList commands { QStringLiteral("\\part"), QStringLiteral("\\chapter"), QStringLiteral("\\section"),
        QStringLiteral("\\subsection"), QStringLiteral("\\subsubsection") };
    QByteArrayView document(bytes, length);
    const qsizetype nul = (settings & 2) ? document.indexOf('\0') : -1;
    if (nul >= 0) {
        commands = SplitStructureCommands(QString::fromUtf8(document.first(nul)));
        document = document.sliced(nul + 1);
    }
    // Half of the inputs are read as raw UTF-16, so lone surrogates and
    // split pairs reach the scan too.
    const QString text = (settings & 1)
        ? QString(reinterpret_cast<const QChar *>(document.data()), document.size() / 2)
        : QString::fromUtf8(document);
    const QString path = QStringLiteral("/doc/thesis.tex");

    const QList<StructureEntry> whole = ScanStructure(text, commands, path, QString());
    checkTree(whole);

    const qsizetype pieceSize = 1 + (settings >> 2) * 9;
    StructureScanner pieces(commands, path, QString());
    for (qsizetype at = 0; at < text.size(); at += pieceSize)
        pieces.addText(QStringView(text).sliced(at, std::min(pieceSize, text.size() - at)));
    pieces.finish();
    check(pieces.entries() == whole);

    std::atomic_bool abort = false;
    const qsizetype stopAfter = 1 + settings % 4;
    StructureScanOptions options;
    options.abort = &abort;
    qsizetype made = 0;
    options.onEntry = [&](const StructureEntry &) {
        if (++made == stopAfter)
            abort = true;
    };
    const QList<StructureEntry> stopped = ScanStructure(text, commands, path, QString(), options);
    check(stopped == whole.first(std::min(stopAfter, whole.size())));
    return 0;
}
