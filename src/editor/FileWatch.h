#pragma once

#include <QFileSystemWatcher>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QTimer>

class Document;

// Watches the files of the open documents and tells when another program
// changed one. The documents' own saves are not reported (the document
// knows the version it wrote), and a burst of changes, as a program writing
// in steps makes, is reported once it has settled.
class FileWatch : public QObject {
    Q_OBJECT
public:
    explicit FileWatch(QObject *parent = nullptr);

    // Watches the document's file while it is open, following Save As.
    void watch(Document *document);

    // How long a file must stay unchanged before a change is reported.
    static constexpr int settleMs = 300;

Q_SIGNALS:
    void changedOnDisk(Document *document);

private:
    void follow(Document *document, const QString &path);
    void fileChanged(const QString &path);
    void report();

    QFileSystemWatcher watcher_;
    QHash<Document *, QString> watched_;
    QSet<Document *> pending_;
    QTimer settle_;
};
