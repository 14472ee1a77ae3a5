#include "workplace/TThreadStructure.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QStringDecoder>
#include <QThread>

#include <cstring>
#include <stdexcept>

namespace {

// Pieces the snapshot is decoded and scanned in, so an abort is noticed
// soon even in a text without a single match.
constexpr qsizetype PieceBytes = 256 * 1024;
// Entries sent over together, and the time the user-interface thread spends
// handing them on before it lets other events in.
constexpr qsizetype BatchEntries = 256;
constexpr qint64 SliceMs = 8;

} // namespace

TThreadStructure::TThreadStructure(const QString &mainFile, const QString &documentPath, const QString &commandsFile,
    QObject *parent)
    : QObject(parent), documentPath_(documentPath), mainFile_(mainFile), commandsFile_(commandsFile)
{
    qRegisterMetaType<StructureEntry>();
    worker_ = std::thread([this] { run(); });
}

TThreadStructure::~TThreadStructure()
{
    // No events are processed here: the window (or the whole main window)
    // is being destroyed. The worker sees the flags at its next match or
    // piece of text and ends.
    serial_ = quint16(serial_ + 1);
    terminated_ = true;
    abort_ = true;
    wakeUp_.release();
    worker_.join();
}

void TThreadStructure::setDocument(const QString &documentPath, const QString &mainFile)
{
    if (scanning())
        return;
    documentPath_ = documentPath;
    mainFile_ = mainFile;
}

void TThreadStructure::setSnapshot(QByteArrayView utf8)
{
    if (scanning())
        return;
    snapshot_.resize(utf8.size());
    std::memcpy(snapshot_.data(), utf8.data(), size_t(utf8.size()));
}

void TThreadStructure::forgetReceived()
{
    received_.clear();
    handedOn_ = 0;
    doneReceived_ = false;
}

void TThreadStructure::StartScan()
{
    if (scanning())
        throw std::logic_error("Trying to scan while another scan is progressing");
    forgetReceived();
    serial_ = quint16(serial_ + 1);
    abort_ = false;
    scanning_ = true;
    wakeUp_.release();
}

void TThreadStructure::AbortScan(int timeoutMs)
{
    if (scanning()) {
        // A new serial at once, so that what the aborted scan sends while
        // events are processed below is dropped too.
        serial_ = quint16(serial_ + 1);
        forgetReceived();
        abort_ = true;
        QElapsedTimer timer;
        timer.start();
        while (scanning() && timer.elapsed() < timeoutMs) {
            if (QThread::currentThread() == thread())
                QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 5);
            QThread::usleep(200);
        }
    }
    serial_ = quint16(serial_ + 1);
    forgetReceived();
}

void TThreadStructure::run()
{
    for (;;) {
        wakeUp_.acquire();
        if (terminated_)
            break;
        if (scanning_)
            scanOnce(serial_);
    }
    scanning_ = false;
}

void TThreadStructure::scanOnce(quint16 serial)
{
    QStringList commands;
    QFile file(commandsFile_);
    if (file.open(QIODevice::ReadOnly))
        commands = SplitStructureCommands(QString::fromUtf8(file.readAll()));
    QList<Delivered> batch;
    if (!commands.isEmpty()) {
        QStringList captions;
        StructureScanOptions options;
        options.abort = &abort_;
        options.keepEntries = false;
        options.onEntry = [&](const StructureEntry &entry) {
            captions.append(entry.caption);
            batch.append({ entry, entry.parent >= 0 ? captions.value(entry.parent) : QString() });
            if (batch.size() >= BatchEntries)
                deliver(serial, std::exchange(batch, {}), false);
        };
        StructureScanner scanner(commands, documentPath_, mainFile_, options);
        QStringDecoder decoder(QStringDecoder::Utf8);
        const QByteArray &text = snapshot_;
        for (qsizetype at = 0; at < text.size() && !abort_ && !terminated_; at += PieceBytes) {
            const QString piece = decoder.decode(QByteArrayView(text).sliced(at, qMin(PieceBytes, text.size() - at)));
            scanner.addText(piece);
        }
        if (!abort_ && !terminated_)
            scanner.finish();
    }
    scanning_ = false;
    deliver(serial, std::move(batch), true);
}

void TThreadStructure::deliver(quint16 serial, QList<Delivered> batch, bool done)
{
    QMetaObject::invokeMethod(
        this,
        [this, serial, batch = std::move(batch), done] {
            if (serial != serial_)
                return; // an aborted or superseded scan
            if (handedOn_ == received_.size()) {
                received_.clear();
                handedOn_ = 0;
            }
            received_.append(batch);
            doneReceived_ = doneReceived_ || done;
            if (!drainQueued_) {
                drainQueued_ = true;
                QMetaObject::invokeMethod(this, &TThreadStructure::drain, Qt::QueuedConnection);
            }
        },
        Qt::QueuedConnection);
}

void TThreadStructure::drain()
{
    drainQueued_ = false;
    const quint16 serial = serial_;
    QElapsedTimer slice;
    slice.start();
    while (handedOn_ < received_.size() && slice.elapsed() < SliceMs) {
        const Delivered next = received_.at(handedOn_++); // a receiver may start a new scan
        Q_EMIT OnNode(next.entry, next.parentCaption);
        if (serial != serial_)
            return; // a receiver started another scan or aborted this one
    }
    if (handedOn_ < received_.size()) {
        drainQueued_ = true;
        QMetaObject::invokeMethod(this, &TThreadStructure::drain, Qt::QueuedConnection);
        return;
    }
    received_.clear();
    handedOn_ = 0;
    if (std::exchange(doneReceived_, false))
        Q_EMIT OnDone();
}
