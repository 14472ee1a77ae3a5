#include "TMDIChild.h"

#include "EditorAdapter.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QTimer>

TMDIChild::TMDIChild(QWidget *owner, const QString &fileName, QTreeWidgetItem *workplaceNode)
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
    TextFile::Loaded loaded;
    if (!TextFile::read(MyFilename(), loaded, error))
        return false;
    format = loaded.format;
    if (QFileInfo(MyFilename()).suffix().compare(QLatin1String("tex"), Qt::CaseInsensitive) == 0)
        loaded.utf8 = TextFile::removeSoftLineBreaks(loaded.utf8);
    MainEdit->loadText(loaded.utf8);
    MainEdit->setCaretPosition(0);
    return true;
}

QByteArray TMDIChild::fileBytes()
{
    return TextFile::encode(MainEdit->utf8Text(), format);
}

void TMDIChild::closeEvent(QCloseEvent *event)
{
    event->accept();
    Q_EMIT closeRequested(this, event);
    if (event->isAccepted())
        TMyForm::closeEvent(event);
}
