#pragma once

#include "macros/ScriptApi.h"

class DocumentHost;
class DocumentManager;

// The main window's side of the script API: the active documents as the
// document manager knows them, and opening files as File > Open does. It
// owns the API object the macro host hands to the bridge.
class MainFormScriptApi final : public Macros::ScriptApiHost {
public:
    MainFormScriptApi(DocumentManager *documents, DocumentHost *host);

    Macros::ScriptApi *api() { return &api_; }

    EditorAdapter *activeTeXEditor() const override;
    QString activeFileName() const override;
    QString mainFileOf(const QString &path) const override;
    void openFile(const QString &path) override;

private:
    DocumentManager *documents_;
    DocumentHost *host_;
    Macros::ScriptApi api_;
};
