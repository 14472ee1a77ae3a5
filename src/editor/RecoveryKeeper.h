#pragma once

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QLockFile>
#include <QObject>
#include <QString>
#include <QThreadPool>

#include <memory>

class Document;
class QTimer;

// What a recovery file holds: the unsaved text of one document.
struct RecoveredDocument {
    QString recoveryFile;
    QString path; // the document's file, or its "NONAME" name
    QByteArray utf8; // LF line ends
    QDateTime written; // when the text was kept
};

// Keeps the unsaved text of every modified document in a recovery file of
// its own, a few seconds after the last edit, so that a crash or a kill
// costs at most those seconds. The file goes when the document is saved,
// becomes unmodified, or is closed. The writing runs on a thread of its
// own: the text is copied at once, written while the user types on.
//
// Each running program marks its recovery files with a session of its own
// and holds that session's lock; the files of a session whose lock is free
// are left over from a program that did not end normally.
class RecoveryKeeper : public QObject {
    Q_OBJECT
public:
    // How long after an edit its text is kept at the latest.
    static constexpr int defaultDelayMs = 2000;

    explicit RecoveryKeeper(const QString &folder, QObject *parent = nullptr);
    ~RecoveryKeeper() override;

    QString folder() const { return folder_; }
    void setDelay(int ms) { delayMs_ = ms; }
    void keep(Document *document);
    // Writes every pending text now and waits for the writes (the program
    // is about to go without asking, as at the end of a session).
    void flush();
    // The program goes without asking (a session end that allows no
    // questions): every pending text is written now, and the files stay
    // for the next start whatever becomes of the documents.
    void keepAll();
    // Waits for the writes under way (tests).
    void waitForWrites() { pool_.waitForDone(); }

    // The recovery files left over from sessions that did not end
    // normally, oldest first; unreadable ones are skipped.
    static QList<RecoveredDocument> leftOver(const QString &folder);
    static void discard(const RecoveredDocument &recovered);

    // The file format (tests).
    static QByteArray encode(const QString &path, const QByteArray &utf8);
    static bool decode(const QByteArray &bytes, RecoveredDocument &recovered);

private:
    struct Kept {
        QString file;
        QTimer *timer = nullptr;
    };
    void schedule(Document *document);
    void write(Document *document);
    void remove(Document *document);
    void forget(Document *document);

    QString folder_;
    QString session_;
    std::unique_ptr<QLockFile> lock_;
    QHash<Document *, Kept> kept_;
    int next_ = 0;
    int delayMs_ = defaultDelayMs;
    bool keeping_ = true;
    // One thread, so that the writes and removals of a file happen in the
    // order they were asked for.
    QThreadPool pool_;
};
