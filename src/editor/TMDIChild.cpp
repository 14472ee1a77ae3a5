#include "editor/TMDIChild.h"

#include "editor/EditorAdapter.h"

#include <QCloseEvent>
#include <QFile>
#include <QFileInfo>
#include <QTimer>

TMDIChild::TMDIChild(QWidget *owner, const QString &fileName, WorkplaceNode *workplaceNode)
    : TMyForm(owner, fileName, -1, workplaceNode)
{
    setObjectName(QStringLiteral("MDIChild"));
    MainEdit = new EditorAdapter(this);
    MainEdit->setObjectName(QStringLiteral("MainEdit"));
    setWidget(MainEdit);
    AutoSaveTimer = new QTimer(this);
    AutoSaveTimer->setObjectName(QStringLiteral("AutoSaveTimer"));
}

bool TMDIChild::loadFile(QString &error)
{
    QFile file(MyFilename());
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
    } else if (!TextFile::read(MyFilename(), loaded, error)) {
        return false;
    }
    format = loaded.format;
    if (QFileInfo(MyFilename()).suffix().compare(QLatin1String("tex"), Qt::CaseInsensitive) == 0)
        loaded.utf8 = TextFile::removeSoftLineBreaks(loaded.utf8);
    MainEdit->loadText(loaded.utf8);
    return true;
}

QByteArray TMDIChild::fileBytes()
{
    // The editor's buffer is read in place: a big document is not copied
    // once more before it is encoded (which for UTF-8 with LF copies
    // nothing either).
    const QByteArrayView text = MainEdit->utf8View();
    return TextFile::encode(QByteArray::fromRawData(text.data(), text.size()), format);
}

void TMDIChild::closeEvent(QCloseEvent *event)
{
    event->accept();
    Q_EMIT closeRequested(this, event);
    if (event->isAccepted())
        TMyForm::closeEvent(event);
}
