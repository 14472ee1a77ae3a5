#pragma once

#include "editor/TMyForm.h"
#include "editor/TextFile.h"

class EditorAdapter;
class QTimer;
class TThreadStructure;

// A TeX or other text document in the editor.
class TMDIChild : public TMyForm
{
    Q_OBJECT
public:
    TMDIChild(QWidget *owner, const QString &fileName, WorkplaceNode *node);

    bool isTeX() const override { return true; }
    bool isModified() const override { return modified; }

    // Loads MyFilename into the editor (soft line breaks removed for .tex);
    // false with the reason when the file cannot be read.
    bool loadFile(QString &error);
    // The file's bytes for the editor's text, in the format it was read with.
    QByteArray fileBytes();

    EditorAdapter *MainEdit;
    QTimer *AutoSaveTimer;
    // The outline scanner, released with the window.
    TThreadStructure *structure = nullptr;
    bool modified = false;
    bool creating = false;
    bool loading = false;
    QString insertModeText = QStringLiteral("INS");
    int currentRow = 1;
    TextFile::Format format = TextFile::newDocumentFormat();

Q_SIGNALS:
    // The close of this window was asked for; the receiver decides by
    // accepting or ignoring the event.
    void closeRequested(TMDIChild *window, QCloseEvent *event);

protected:
    void closeEvent(QCloseEvent *event) override;
};
