#include "editor/Document.h"

#include "editor/EditorAdapter.h"

#include <QFile>
#include <QFileInfo>
#include <QTimer>

#include <cstdio>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

const QString Document::untitledName = QStringLiteral("NONAME");

bool Document::isUntitledName(const QString &path)
{
    if (path.size() <= untitledName.size() || !path.startsWith(untitledName))
        return false;
    for (qsizetype i = untitledName.size(); i < path.size(); ++i)
        if (!path[i].isDigit())
            return false;
    return true;
}

Document::Document(const QString &path, EditorAdapter *editor, QObject *parent)
    : QObject(parent), path_(path), editor_(editor), autoSaveTimer_(new QTimer(this))
{
    autoSaveTimer_->setObjectName(QStringLiteral("AutoSaveTimer"));
    connect(editor_, &EditorAdapter::modificationChanged, this, [this](bool modified) {
        if (!modified)
            restartAutoSave();
        Q_EMIT modifiedChanged(modified);
    });
    connect(editor_, &EditorAdapter::insertModeChanged, this, &Document::insertModeChanged);
    connect(editor_, &EditorAdapter::textChanged, this, &Document::edited);
    connect(autoSaveTimer_, &QTimer::timeout, this, [this] {
        autoSaveTimer_->stop();
        Q_EMIT autoSaveDue();
    });
}

void Document::setPath(const QString &path)
{
    if (path_ == path)
        return;
    path_ = path;
    Q_EMIT pathChanged(path_);
}

QString Document::upperExtensionOf(const QString &path)
{
    const QString name = QFileInfo(path).fileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : name.mid(dot).toUpper();
}

bool Document::isModified() const
{
    return editor_->isModified();
}

void Document::setModified(bool modified)
{
    editor_->setModified(modified);
}

void Document::setRow(int row)
{
    if (row_ == row)
        return;
    row_ = row;
    Q_EMIT rowChanged(row_);
}

bool Document::insertMode() const
{
    return editor_->insertMode();
}

QByteArray Document::textSnapshot() const
{
    const QByteArrayView text = editor_->utf8View();
    return QByteArray(text.data(), text.size());
}

bool Document::load(QString &error)
{
    QFile file(path_);
    if (!file.open(QIODevice::ReadOnly)) {
        error = file.errorString();
        return false;
    }
    // The editor copies the text into its own buffer, so a big file is
    // mapped rather than read into one more buffer first.
    const qint64 size = file.size();
    uchar *mapped = size > 0 ? file.map(0, size) : nullptr;
    TextFile::Loaded loaded;
    if (mapped) {
        loaded = TextFile::decode(QByteArray::fromRawData(reinterpret_cast<const char *>(mapped), size));
    } else if (!TextFile::read(path_, loaded, error)) {
        return false;
    }
    format_ = loaded.format;
    diskStamp_ = stampOf(path_);
    if (upperExtension() == QLatin1String(".TEX"))
        loaded.utf8 = TextFile::removeSoftLineBreaks(loaded.utf8);
    editor_->loadText(loaded.utf8);
    return true;
}

Document::SaveResult Document::save(const QString &path, bool backup)
{
    SaveResult result;
    // The old backup stays until the new file is written: a failed save
    // must not cost the user the one copy of the version before.
    const QString staged = backup ? stageBackup(path) : QString();
    TextFile::Format format = format_;
    // The editor's buffer is read in place: a big document is not copied
    // once more before it is encoded (which for UTF-8 with LF copies
    // nothing either).
    const QByteArrayView text = editor_->utf8View();
    const QByteArray bytes = TextFile::encode(QByteArray::fromRawData(text.data(), text.size()), format);
    if (!TextFile::write(path, bytes, result.error)) {
        if (!staged.isEmpty())
            QFile::remove(staged);
        return result;
    }
    if (!staged.isEmpty())
        keepBackup(staged, path);
    diskStamp_ = stampOf(path);
    result.written = true;
    result.turnedUtf8 = format.encoding != format_.encoding;
    format_ = format;
    setPath(path);
    editor_->setModified(false);
    Q_EMIT saved(path);
    return result;
}

bool Document::reload(QString &error)
{
    const int row = editor_->caretRow();
    if (!load(error))
        return false;
    editor_->setCaretRow(row);
    return true;
}

Document::DiskStamp Document::stampOf(const QString &path)
{
    const QFileInfo info(path);
    if (!info.isFile())
        return {};
    return { info.lastModified(), info.size() };
}

bool Document::changedOnDisk() const
{
    if (diskStamp_.size < 0 || isUntitled())
        return false;
    const DiskStamp now = stampOf(path_);
    return now.size >= 0 && !(now == diskStamp_);
}

QString Document::backupName(const QString &path)
{
    return path + QStringLiteral(".backup");
}

QString Document::stageBackup(const QString &path)
{
    if (!QFileInfo(path).isFile())
        return QString();
    const QString staged = backupName(path) + QLatin1Char('~');
    QFile::remove(staged);
#ifdef Q_OS_UNIX
    // The save replaces the file with a new one (QSaveFile renames over
    // it), so a second name for the old file is its backup, made at once
    // instead of copying a big document. A symbolic link is copied: the
    // save writes through it to the file it names.
    if (!QFileInfo(path).isSymLink()
        && ::link(QFile::encodeName(path).constData(), QFile::encodeName(staged).constData()) == 0)
        return staged;
#endif
    return QFile::copy(path, staged) ? staged : QString();
}

void Document::keepBackup(const QString &staged, const QString &path)
{
    const QString backup = backupName(path);
    // Replaced in one step where the system can; else the old one goes first.
    if (std::rename(QFile::encodeName(staged).constData(), QFile::encodeName(backup).constData()) == 0)
        return;
    QFile::remove(backup);
    QFile::rename(staged, backup);
}

void Document::MakeBackup(const QString &path)
{
    const QString staged = stageBackup(path);
    if (!staged.isEmpty())
        keepBackup(staged, path);
}

void Document::setAutoSave(bool on, int intervalMs)
{
    autoSave_ = on;
    autoSaveTimer_->setInterval(intervalMs);
    if (!on)
        autoSaveTimer_->stop();
}

void Document::restartAutoSave()
{
    if (autoSave_)
        autoSaveTimer_->start();
}
