#include "editor/RecoveryKeeper.h"

#include "base/TLog.h"
#include "editor/Document.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTimer>
#include <QUrl>

namespace {

const QByteArray magic = QByteArrayLiteral("TAVREL-RECOVERY 1\n");
const QString suffix = QStringLiteral(".recovery");

QString lockName(const QString &folder, const QString &session)
{
    return folder + QLatin1Char('/') + session + QStringLiteral(".lock");
}

// "<session>-<n>.recovery" -> "<session>"
QString sessionOf(const QString &fileName)
{
    const qsizetype dash = fileName.lastIndexOf(QLatin1Char('-'));
    return dash <= 0 ? QString() : fileName.left(dash);
}

} // namespace

RecoveryKeeper::RecoveryKeeper(const QString &folder, QObject *parent) : QObject(parent), folder_(folder)
{
    pool_.setMaxThreadCount(1);
    pool_.setExpiryTimeout(-1);
    QDir().mkpath(folder_);
    // The process id and the start time name the session: a process id
    // alone comes back after a crash, and the new program would take the
    // old one's files for its own.
    session_ = QString::number(QCoreApplication::applicationPid()) + QLatin1Char('_')
        + QString::number(QDateTime::currentMSecsSinceEpoch());
    lock_ = std::make_unique<QLockFile>(lockName(folder_, session_));
    lock_->setStaleLockTime(0);
    if (!lock_->tryLock(0))
        LogError(QStringLiteral("Recovery: cannot lock ") + lockName(folder_, session_));
}

RecoveryKeeper::~RecoveryKeeper()
{
    pool_.waitForDone();
}

void RecoveryKeeper::keep(Document *document)
{
    if (!keeping_)
        return;
    kept_.insert(document, {});
    connect(document, &Document::edited, this, [this, document] { schedule(document); });
    connect(document, &Document::modifiedChanged, this, [this, document](bool modified) {
        if (!modified)
            remove(document);
    });
    connect(document, &Document::saved, this, [this, document] { remove(document); });
    // A closing document's name goes empty; whatever it held is decided.
    connect(document, &Document::pathChanged, this, [this, document](const QString &path) {
        if (path.isEmpty())
            forget(document);
        else if (document->isModified())
            schedule(document); // kept under its new name
    });
    connect(document, &QObject::destroyed, this, [this, document] { forget(document); });
}

void RecoveryKeeper::schedule(Document *document)
{
    Kept &kept = kept_[document];
    if (!kept.timer) {
        kept.timer = new QTimer(this);
        kept.timer->setSingleShot(true);
        kept.timer->setInterval(delayMs_);
        connect(kept.timer, &QTimer::timeout, this, [this, document] { write(document); });
    }
    // Started once per burst of typing, not again with every key, so
    // that the text is kept at most the delay after an edit.
    if (!kept.timer->isActive())
        kept.timer->start();
}

void RecoveryKeeper::write(Document *document)
{
    auto it = kept_.find(document);
    if (it == kept_.end())
        return;
    if (!document->isModified() || document->path().isEmpty()) {
        remove(document);
        return;
    }
    if (it->file.isEmpty())
        it->file = folder_ + QLatin1Char('/') + session_ + QLatin1Char('-') + QString::number(++next_) + suffix;
    const QString file = it->file;
    const QString path = document->path();
    // The copy is all the user waits for; encoding and writing run aside.
    pool_.start([file, path, text = document->textSnapshot()] {
        QSaveFile out(file);
        if (!out.open(QIODevice::WriteOnly) || out.write(RecoveryKeeper::encode(path, text)) < 0 || !out.commit())
            LogError(QStringLiteral("Recovery: cannot write ") + file + QStringLiteral(": ") + out.errorString());
    });
}

void RecoveryKeeper::remove(Document *document)
{
    auto it = kept_.find(document);
    if (it == kept_.end())
        return;
    if (it->timer)
        it->timer->stop();
    if (const QString file = std::exchange(it->file, QString()); !file.isEmpty())
        pool_.start([file] { QFile::remove(file); });
}

void RecoveryKeeper::forget(Document *document)
{
    remove(document);
    if (auto it = kept_.find(document); it != kept_.end()) {
        delete it->timer;
        kept_.erase(it);
    }
}

void RecoveryKeeper::flush()
{
    // Every modified document, not only those whose keep is due: an edit
    // just made may not have been reported yet.
    const QList<Document *> documents = kept_.keys();
    for (Document *document : documents) {
        if (Kept &kept = kept_[document]; kept.timer)
            kept.timer->stop();
        write(document);
    }
    pool_.waitForDone();
}

void RecoveryKeeper::keepAll()
{
    flush();
    for (auto it = kept_.begin(); it != kept_.end(); ++it) {
        disconnect(it.key(), nullptr, this, nullptr);
        delete it->timer;
    }
    kept_.clear();
    keeping_ = false;
}

QByteArray RecoveryKeeper::encode(const QString &path, const QByteArray &utf8)
{
    // The name is percent-encoded so that no character of it ends its line.
    return magic + QUrl::toPercentEncoding(path, "/") + '\n' + utf8;
}

bool RecoveryKeeper::decode(const QByteArray &bytes, RecoveredDocument &recovered)
{
    if (!bytes.startsWith(magic))
        return false;
    const qsizetype end = bytes.indexOf('\n', magic.size());
    if (end < 0)
        return false;
    recovered.path = QUrl::fromPercentEncoding(bytes.mid(magic.size(), end - magic.size()));
    recovered.utf8 = bytes.mid(end + 1);
    return !recovered.path.isEmpty();
}

QList<RecoveredDocument> RecoveryKeeper::leftOver(const QString &folder)
{
    QList<RecoveredDocument> found;
    const QFileInfoList files = QDir(folder).entryInfoList({ QStringLiteral("*") + suffix }, QDir::Files, QDir::Time | QDir::Reversed);
    QHash<QString, bool> ended; // session -> whether its program is gone
    for (const QFileInfo &info : files) {
        const QString session = sessionOf(info.fileName());
        if (session.isEmpty())
            continue;
        auto known = ended.find(session);
        if (known == ended.end()) {
            // A lock that can be taken belongs to no running program: its
            // process is gone (or the lock file is).
            QLockFile lock(lockName(folder, session));
            lock.setStaleLockTime(0);
            const bool gone = lock.tryLock(0);
            if (gone)
                lock.unlock();
            known = ended.insert(session, gone);
        }
        if (!known.value())
            continue;
        QFile file(info.filePath());
        RecoveredDocument recovered;
        if (!file.open(QIODevice::ReadOnly) || !decode(file.readAll(), recovered)) {
            LogError(QStringLiteral("Recovery: unreadable ") + info.filePath());
            continue;
        }
        recovered.recoveryFile = info.filePath();
        recovered.written = info.lastModified();
        found.append(recovered);
    }
    // Locks of programs that were killed and kept nothing are dropped
    // (taking a stale lock and letting it go removes its file).
    const QStringList locks = QDir(folder).entryList({ QStringLiteral("*.lock") }, QDir::Files);
    for (const QString &name : locks) {
        const QString session = name.chopped(5);
        if (ended.contains(session))
            continue;
        QLockFile lock(folder + QLatin1Char('/') + name);
        lock.setStaleLockTime(0);
        if (lock.tryLock(0))
            lock.unlock();
    }
    return found;
}

void RecoveryKeeper::discard(const RecoveredDocument &recovered)
{
    QFile::remove(recovered.recoveryFile);
}
