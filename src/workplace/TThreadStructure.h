#pragma once

#include "workplace/StructureScan.h"

#include <QByteArray>
#include <QObject>
#include <QSemaphore>
#include <QString>

#include <atomic>
#include <thread>

// The background outline scanner of one TeX document window. The window
// fills the snapshot and calls StartScan; a worker thread finds the
// entries, and they come back on the user-interface thread as OnNode and
// OnDone, in the order they were made. Every StartScan and AbortScan
// changes the serial; what an older scan still sends is dropped.
class TThreadStructure : public QObject {
    Q_OBJECT
public:
    // commandsFile: the structure command list, read afresh at every scan.
    TThreadStructure(const QString &mainFile, const QString &documentPath, const QString &commandsFile,
        QObject *parent = nullptr);
    // Ends the worker: aborts a running scan and waits for the thread.
    ~TThreadStructure() override;

    // User-interface thread only, and only while no scan runs.
    void setDocument(const QString &documentPath, const QString &mainFile);
    // A copy of the text to scan as the editor holds it (UTF-8, LF line
    // ends). The buffer is kept between scans, so a big document's next
    // snapshot costs a copy, not fresh memory.
    void setSnapshot(QByteArrayView utf8);

    bool scanning() const { return scanning_.load(); }
    quint16 serial() const { return serial_.load(); }

    // Throws std::logic_error "Trying to scan while another scan is
    // progressing" when a scan runs; callers test scanning() first.
    void StartScan();
    // Stops a running scan at its next match, waiting up to timeoutMs while
    // pending events are processed; then makes the serial new.
    void AbortScan(int timeoutMs = 30000);

Q_SIGNALS:
    // An entry of the current scan, with its parent's caption.
    void OnNode(const StructureEntry &entry, const QString &parentCaption);
    void OnDone();

private:
    struct Delivered {
        StructureEntry entry;
        QString parentCaption;
    };

    void run();
    void scanOnce(quint16 serial);
    // Worker side: entries go over in batches, the end after the last one.
    void deliver(quint16 serial, QList<Delivered> batch, bool done);
    // User-interface side: hands the received entries on a slice at a
    // time, so that a long outline never holds up the event loop.
    void drain();
    void forgetReceived();

    // Written by the user-interface thread while no scan runs, read by the
    // worker while one does.
    QString documentPath_;
    QString mainFile_;
    QString commandsFile_;
    QByteArray snapshot_;

    std::atomic_bool scanning_ { false };
    std::atomic_bool abort_ { false };
    std::atomic_bool terminated_ { false };
    std::atomic<quint16> serial_ { 0 };
    QSemaphore wakeUp_;
    std::thread worker_;

    // User-interface thread only: entries received and not yet handed on.
    QList<Delivered> received_;
    qsizetype handedOn_ = 0;
    bool doneReceived_ = false;
    bool drainQueued_ = false;
};
