#pragma once

// Scripting.FileSystemObject and the objects it hands out: File, Folder,
// the Files and SubFolders collections, and TextStream. Paths are used as
// given (relative ones against the current folder); nothing runs through a
// shell. Errors carry VBScript's numbers: 53 file not found, 58 file
// already exists, 70 permission denied, 76 path not found.

#include "vbscript/Object.h"

#include <QFile>
#include <QSaveFile>
#include <QString>

#include <memory>

namespace vbs {

class FileSystemObject : public Object {
public:
    QString typeName() const override { return QStringLiteral("FileSystemObject"); }
    Variant invoke(const QString &name, std::vector<Variant> &args, InvokeKind kind) override;
};

// A File or Folder object: both show a path on disk.
class FileItem : public Object {
public:
    FileItem(QString path, bool folder);
    QString typeName() const override { return m_folder ? QStringLiteral("Folder") : QStringLiteral("File"); }
    Variant invoke(const QString &name, std::vector<Variant> &args, InvokeKind kind) override;

private:
    QString m_path; // absolute
    bool m_folder;
};

// A folder's Files or SubFolders, read when asked for.
class FileItemList : public Object {
public:
    FileItemList(QString folder, bool folders) : m_folder(std::move(folder)), m_folders(folders) { }
    QString typeName() const override
    {
        return m_folders ? QStringLiteral("Folders") : QStringLiteral("Files");
    }
    Variant invoke(const QString &name, std::vector<Variant> &args, InvokeKind kind) override;
    bool enumerate(std::vector<Variant> &items) override;

private:
    QStringList names() const;
    QString m_folder;
    bool m_folders;
};

// A text file open for reading (read whole at opening), writing (kept in
// memory and saved in one piece by Close) or appending.
class TextStream : public Object {
public:
    enum class Mode {
        Read = 1,
        Write = 2,
        Append = 8
    };
    // Opens the file; throws the script error that fits a failure.
    TextStream(const QString &path, Mode mode, bool unicode);
    ~TextStream() override;
    QString typeName() const override { return QStringLiteral("TextStream"); }
    Variant invoke(const QString &name, std::vector<Variant> &args, InvokeKind kind) override;

private:
    void requireMode(bool reading) const;
    void write(const QString &text);
    QString readLine();
    void close();

    QString m_path;
    Mode m_mode;
    bool m_unicode;
    bool m_closed = false;
    QString m_text; // reading: the whole file; writing: what was written
    qsizetype m_pos = 0;
    int m_line = 1;
    int m_column = 1;
    std::unique_ptr<QFile> m_appendFile;
};

} // namespace vbs
