/*
 * Reads a PDF into memory, then checks the file again to see whether it vanished or changed during
 * the read. It classifies the result for the viewer, testing in order for missing, changed,
 * incomplete and read.
 */
#include "pdf/PdfFile.h"

#include <QFile>
#include <QFileInfo>

bool PdfFile::looksComplete(const QByteArray &bytes)
{
    if (!bytes.startsWith("%PDF-"))
        return !bytes.isEmpty(); // not a PDF at all: the reader says so
    const qsizetype tail = qMin<qsizetype>(bytes.size(), 1024);
    return QByteArrayView(bytes).last(tail).contains("%%EOF");
}

PdfFile PdfFile::read(const QString &path)
{
    PdfFile file;
    QFileInfo before(path);
    if (!before.isFile())
        return file;
    QFile device(path);
    if (!device.open(QIODevice::ReadOnly))
        return file;
    file.bytes = device.readAll();
    device.close();
    file.size = before.size();
    file.modified = before.lastModified();
    QFileInfo after(path);
    // Forces a fresh look at the file, so that a size or time changed during the read is seen.
    after.refresh();
    if (!after.exists())
        file.state = State::Missing;
    else if (after.size() != file.size || after.lastModified() != file.modified || file.bytes.size() != file.size)
        file.state = State::Changed;
    else if (file.bytes.isEmpty() || !looksComplete(file.bytes))
        file.state = State::Incomplete;
    else
        file.state = State::Read;
    return file;
}
