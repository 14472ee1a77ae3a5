#pragma once

#include "editor/TextFile.h"

#include <QDateTime>
#include <QObject>
#include <QString>

class EditorAdapter;
class QTimer;

// One open text document: its file, the format the file was read in, its
// modified and untitled state, reading, saving with a backup, and the
// auto-save clock. The text itself lives in the editor control, which this
// object reads and marks saved. Windows, tabs, status panels and the
// workplace tree follow its signals.
class Document : public QObject {
    Q_OBJECT
public:
    // An untitled document has a generated name holding this word.
    static const QString untitledName;

    Document(const QString &path, EditorAdapter *editor, QObject *parent = nullptr);

    QString path() const { return path_; }
    // Empty once the document's window is closing.
    void setPath(const QString &path);
    bool isUntitled() const { return isUntitledName(path_); }
    // "NONAME" and a number, nothing else: a real file is named by its full
    // path, which may well contain "NONAME" without being untitled.
    static bool isUntitledName(const QString &path);
    // The upper-cased extension with its dot (".TEX"), or empty.
    QString upperExtension() const { return upperExtensionOf(path_); }
    static QString upperExtensionOf(const QString &path);
    TextFile::Format format() const { return format_; }

    bool isModified() const;
    void setModified(bool modified);
    // The caret's source row as last reported (from 1).
    int row() const { return row_; }
    void setRow(int row);
    bool insertMode() const;
    // A copy of the text (UTF-8, LF line ends) that stays valid while the
    // user goes on typing.
    QByteArray textSnapshot() const;

    // Reads the file into the editor (soft line breaks removed for .tex);
    // false with the reason when the file cannot be read.
    bool load(QString &error);
    // Reads the file again, the caret staying on its row as far as the
    // text still has it.
    bool reload(QString &error);
    // Another program changed the file since this document read or wrote
    // it. A file that is gone counts as unchanged: there is nothing to
    // overwrite or to read.
    bool changedOnDisk() const;
    struct SaveResult {
        bool written = false;
        QString error;
        // Latin-1 could not hold the text; it was written as UTF-8.
        bool turnedUtf8 = false;
    };
    // Writes the text to the path (the document's own, or a new name that
    // it takes once written), after a backup of the old file when asked.
    // A failed write leaves the document, its name and the file as they
    // were.
    SaveResult save(const QString &path, bool backup);

    // Keeps the file's old contents as path + ".backup": a second name for
    // the old file where the system has them, else a copy.
    static void MakeBackup(const QString &path);
    static QString backupName(const QString &path);

    // Auto-save: the clock runs while on; it starts counting again each
    // time the document becomes unmodified, and autoSaveDue says when the
    // period has passed.
    void setAutoSave(bool on, int intervalMs);
    void restartAutoSave();

Q_SIGNALS:
    void pathChanged(const QString &path);
    // The text changed (typed, pasted, undone).
    void edited();
    void modifiedChanged(bool modified);
    void rowChanged(int row);
    void insertModeChanged(bool insert);
    void saved(const QString &path);
    void autoSaveDue();

private:
    // The backup is made under a passing name first and takes its own
    // name once the new file is written.
    static QString stageBackup(const QString &path);
    static void keepBackup(const QString &staged, const QString &path);

    // What tells one version of the file from the next without reading it.
    struct DiskStamp {
        QDateTime modified;
        qint64 size = -1;
        bool operator==(const DiskStamp &) const = default;
    };
    static DiskStamp stampOf(const QString &path);

    QString path_;
    EditorAdapter *editor_;
    TextFile::Format format_ = TextFile::newDocumentFormat();
    int row_ = 1;
    // The file as this document last read or wrote it; none for a new one.
    DiskStamp diskStamp_;
    QTimer *autoSaveTimer_;
    bool autoSave_ = false;
};
