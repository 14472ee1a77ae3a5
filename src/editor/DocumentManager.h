#pragma once

#include "base/CloseOutcome.h"
#include "base/CommandContext.h"
#include "editor/TextLooks.h"

#include <QList>
#include <QMdiSubWindow>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class Document;
class DocumentHost;
class FileWatch;
class RecoveryKeeper;
struct RecoveredDocument;
class QCloseEvent;
class QIcon;
class TMDIChild;
class TMyForm;
class TypingAids;
class WorkplaceLink;
class WorkplaceNode;

// The life of the document windows: open, create, save, close, the tab row
// of open documents, and the report of the active window's state that the
// commands are enabled by.
class DocumentManager : public QObject {
    Q_OBJECT
public:
    // The questions and file choices the operations need; tests answer them.
    struct Dialogs {
        enum Answer {
            Yes,
            No,
            Cancel
        };
        std::function<QString(const QString &dir)> openFileName;
        std::function<QString(const QString &dir)> saveFileName;
        std::function<Answer(const QString &text, bool withCancel)> question;
        std::function<void(const QString &text)> error;
        std::function<void(const QString &text)> information;
    };

    explicit DocumentManager(DocumentHost *host, QObject *parent = nullptr);

    Dialogs &dialogs() { return dialogs_; }
    // Every text window's unsaved text is kept there from now on.
    void setRecovery(RecoveryKeeper *keeper) { recovery_ = keeper; }
    // Opens the recovered text as a modified document on its file (an
    // untitled one when the file is gone) and removes the recovery file.
    TMyForm *restoreRecovered(const RecoveredDocument &recovered);
    // The confirmation box (Yes, No and, when asked for, Cancel).
    static Dialogs::Answer askQuestion(const QString &text, bool withCancel);
    WorkplaceLink *workplaceLink() const { return link_; }
    // Every text window made from now on gets the typing aids.
    void setTypingAids(TypingAids *aids) { typingAids_ = aids; }
    // The citation keys of all open windows (the BibTeX windows' entries),
    // for Shift+Esc.
    QStringList CitationKeys() const;

    // When a new window takes its place in the workplace tree: at once, or
    // (reopening the last session's files) after the outlines being read,
    // so that a chapter opened just after its main document finds its node
    // below it.
    enum class Placement {
        AtOnce,
        AfterOutlines
    };

    // Opens the file or activates its window; "NONAME" names make new
    // empty documents. A relative name counts from the current folder.
    // Returns the window, or none.
    TMyForm *CreateMDIChild(const QString &name, Placement placement = Placement::AtOnce);
    TMyForm *FindDocument(const QString &path) const;
    TMyForm *FindDocumentByTab(int index) const;
    QList<TMyForm *> documents() const; // in window order, the active one first
    TMyForm *activeDocument() const;
    // Selects the window's tab and brings it to the front.
    void activateDocument(TMyForm *window) { selectTab(window); }
    // A window that shows something other than a document (the PDF) gets
    // a tab among the documents' (or, already there, the new text) and is
    // shown in front; it never counts as a document. Removing it takes it
    // out of the area again, undeleted.
    void addViewWindow(QMdiSubWindow *window, const QIcon &icon, const QString &text);
    void removeViewWindow(QMdiSubWindow *window);
    bool hasViewWindow(const QMdiSubWindow *window) const;
    void activateViewWindow(QMdiSubWindow *window);

    bool SaveDocument(TMyForm *window);
    bool SaveDocumentAs(TMDIChild *window);
    // Save As for a window without a text document (the BIB window).
    bool SaveBIBAs(TMyForm *window);
    // Saves the text window into the template folder under a name the user
    // gives (".tex" added to a name without extension); the window moves
    // to the template only once it is written.
    bool SaveDocumentAsTemplate(TMDIChild *window, const QString &templateFolder);
    void UpdateModified(TMyForm *window);
    void ShowRow(TMDIChild *window, int row);
    void SetDocumentTabText(TMyForm *window, const QString &path);
    // Brings the active window's tab forward and reports the state.
    void UpdateMenuItems();
    DocumentState state() const;
    // Moves the active document's caret to a source line (0 = the first).
    void goToLine(int line);

    // Commands.
    void NewDocument();
    // A new, empty BIB database in a BIB window, or as text when the host
    // has no BIB window.
    TMyForm *NewBibDocument();
    // A new untitled document holding a copy of the template's text; the
    // template file itself is never written by it. False with a message
    // when the template cannot be read.
    bool NewDocumentFrom(const QString &templatePath);
    void FileOpenItemClick();
    void mnuFileCloseExecute();
    void btnCloseAllClick();
    void SaveallClick();
    void editCommand(const char *id);
    void setWordWrap(bool on);
    // The looks of the TeX highlighting styles: every open text window and
    // every new one shows them.
    void setTeXLooks(const TextLooks &looks);
    const TextLooks &teXLooks() const { return teXLooks_; }

    // Closes the window the normal way (which may ask "Save %s ?") and
    // tells how that ended.
    CloseOutcome closeDocument(TMyForm *window);
    // Closes every window, last in window order first, and stops at the
    // first one that stays: kept by the user's Cancel, or kept because its
    // save failed. Returns how that one ended, or Closed.
    CloseOutcome closeAll();
    // Windows closed while the main window was closing keep their tabs and
    // tree nodes; when the main window stays after all (its close stopped,
    // or a session end closed the documents), they give them up here.
    void releaseClosedWindows();
    // The tree is about to remove the node.
    void forgetNode(WorkplaceNode *node);

    static QString tabText(const QString &path);

Q_SIGNALS:
    // The active document or its maximised state changed: the main window
    // title may have to follow.
    void activeDocumentChanged();
    void documentOpened(const QString &path);
    // A text window was made and holds its text.
    void textWindowCreated(TMDIChild *window);
    // The user edited a document or clicked into its text.
    void editorTouched();
    void documentClosed();
    // What the commands depend on may differ now.
    void stateChanged(const DocumentState &state);

private:
    TMDIChild *createTextWindow(const QString &path, WorkplaceNode *node);
    void selectTab(TMyForm *window);
    void TabControl1Change(int index);
    // A window without a text document gets its tab and is shown.
    void adoptWindow(TMyForm *window);
    void formClose(TMyForm *window, QCloseEvent *event);
    SaveOutcome saveDocument(TMyForm *window, const QString &failureNote);
    SaveOutcome saveDocumentAs(TMDIChild *window, const QString &failureNote, const QString &folder = QString());
    SaveOutcome saveFormAs(TMyForm *window, const QString &failureNote);
    // The name the Save dialog gives, with the extension added and the
    // overwrite question asked; empty when the user stops.
    QString askSaveName(const QString &folder, const QString &extension);
    // Writes the window's text to the path (its own, or the new name it
    // takes once written); a failure is reported with the note added.
    bool writeDocument(TMDIChild *window, const QString &path, const QString &failureNote);
    void removeTab(int index);
    void formActivate(TMyForm *window);
    void MainEditChange(TMDIChild *window, bool caretOnly);
    void autoSaveTimerTimer(TMDIChild *window);
    // Another program changed the document's file: an unmodified document
    // is read again, a modified one asks first.
    void changedOnDisk(Document *document);
    TMDIChild *windowOf(const Document *document) const;
    int untitledNumber() const;
    // Where the Open and Save dialogs start: the active document's folder,
    // else the last folder used, else the home folder.
    QString dialogFolder() const;
    void reportState();

    DocumentHost *host_;
    Dialogs dialogs_;
    WorkplaceLink *link_;
    FileWatch *fileWatch_;
    RecoveryKeeper *recovery_ = nullptr;
    TypingAids *typingAids_ = nullptr;
    bool askingAboutChange_ = false;
    bool switchingTab_ = false;
    // How the last close that reached formClose ended.
    CloseOutcome closeOutcome_ = CloseOutcome::Closed;
    // Windows closed while the main window was closing keep their tab and
    // node until the main window is gone, or until its close stops.
    struct PendingRemoval {
        int tab;
        WorkplaceNode *node;
    };
    QList<PendingRemoval> pendingRemovals_;
    struct ViewTab {
        QPointer<QMdiSubWindow> window;
        int tab;
    };
    QList<ViewTab> views_;
    TextLooks teXLooks_ = HighlightLooks::teXDefaults(HighlightLooks::darkDesktop());
};
