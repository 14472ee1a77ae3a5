/*
 * Keeps one QFileSystemWatcher on the files of the watched documents and maps each document to its
 * path. A change marks every document on that path pending and restarts the single-shot timer, so
 * report runs only after settleMs without change and emits for documents whose file differs on
 * disk.
 */
#include "editor/FileWatch.h"

#include "editor/Document.h"

#include <QFileInfo>

FileWatch::FileWatch(QObject *parent) : QObject(parent)
{
    settle_.setSingleShot(true);
    settle_.setInterval(settleMs);
    connect(&settle_, &QTimer::timeout, this, &FileWatch::report);
    connect(&watcher_, &QFileSystemWatcher::fileChanged, this, &FileWatch::fileChanged);
}

void FileWatch::watch(Document *document)
{
    follow(document, document->path());
    connect(document, &Document::pathChanged, this, [this, document](const QString &path) { follow(document, path); });
    // A save replaces the file, which ends the watch of the old one.
    connect(document, &Document::saved, this, [this, document](const QString &path) { follow(document, path); });
    // An empty path only drops the watch, returning before the destroyed document is read.
    connect(document, &QObject::destroyed, this, [this, document] { follow(document, QString()); });
}

void FileWatch::follow(Document *document, const QString &path)
{
    const QString old = watched_.take(document);
    pending_.remove(document);
    // Documents may share a file; its path leaves the watcher only when no document still maps to
    // it.
    if (!old.isEmpty() && watched_.key(old, nullptr) == nullptr)
        watcher_.removePath(old);
    if (path.isEmpty() || document->isUntitled() || !QFileInfo(path).isFile())
        return;
    watched_.insert(document, path);
    if (!watcher_.files().contains(path))
        watcher_.addPath(path);
}

void FileWatch::fileChanged(const QString &path)
{
    // A file replaced by renaming a new one over it is no longer watched.
    if (!watcher_.files().contains(path) && QFileInfo(path).isFile())
        watcher_.addPath(path);
    for (auto it = watched_.cbegin(); it != watched_.cend(); ++it)
        if (it.value() == path)
            pending_.insert(it.key());
    if (!pending_.isEmpty())
        settle_.start();
}

void FileWatch::report()
{
    // Emptied before emitting, so changes during a handler collect a fresh set.
    const QSet<Document *> due = std::exchange(pending_, {});
    for (Document *document : due)
        if (watched_.contains(document) && document->changedOnDisk())
            Q_EMIT changedOnDisk(document);
}
