#include "app/MainFormScriptApi.h"

#include "editor/DocumentHost.h"
#include "editor/DocumentManager.h"
#include "editor/TMDIChild.h"

#include <QFileInfo>

MainFormScriptApi::MainFormScriptApi(DocumentManager *documents, DocumentHost *host)
    : documents_(documents), host_(host), api_(*this)
{
}

EditorAdapter *MainFormScriptApi::activeTeXEditor() const
{
    auto *child = qobject_cast<TMDIChild *>(documents_->activeDocument());
    return child ? child->MainEdit : nullptr;
}

QString MainFormScriptApi::activeFileName() const
{
    const TMyForm *window = documents_->activeDocument();
    return window ? window->MyFilename() : QString();
}

QString MainFormScriptApi::mainFileOf(const QString &path) const
{
    return host_->MainFileOf(path);
}

void MainFormScriptApi::openFile(const QString &path)
{
    // As File > Open: the dialogs' folder follows, and opening registers
    // the file in the recent files and raises "OnFileOpen".
    host_->setLastDir(QFileInfo(path).absolutePath());
    documents_->CreateMDIChild(path);
}
