#pragma once

#include "app/RecentFiles.h"
#include "base/Options.h"
#include "editor/DocumentHost.h"

#include <QMainWindow>
#include <QStringList>

#include <memory>

class BibWindows;
class CleanupController;
class CommandRegistry;
class DocumentManager;
class FindController;
class HelpWindow;
class RecoveryKeeper;
class InstanceServer;
class OptionsController;
class OutputPane;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QMenuBar;
class QSplitter;
class QTabBar;
class QTimer;
class ErrorListController;
class SpellController;
class TableWizardController;
class TfrmURLError;
class TypingAids;
class TypingListSource;
class LaTeXHelpIndex;
class Iactivex_shell_extension;
class MainFormScriptApi;
class MacroController;
class PdfController;
class ToolRunController;
class ToolbarCustomizer;
class TSplash;
class TTipDialog;
class UserSymbolToolbar;
class Workplace;
class WorkplaceIcons;
class WorkplacePane;

// What closing for a session end needs of the session manager
// (QSessionManager); tests stand in for it.
class SessionEnd {
public:
    virtual ~SessionEnd() = default;
    // Whether the user may be asked now.
    virtual bool allowsInteraction() = 0;
    // Done asking.
    virtual void release() = 0;
    // Asks for the shutdown to be cancelled.
    virtual void cancel() = 0;
};

// The main window: creates and coordinates the panes, menus and dialogs,
// runs the start and close sequences and takes hand-overs from later starts.
class StartNotices;

class TMainForm : public QMainWindow, public DocumentHost {
    Q_OBJECT
    // What macros see of the main window besides the QWidget properties
    // (Visible, Width, Height, Enabled ...): the names of the form's
    // properties in macros written for it.
    Q_PROPERTY(QString Caption READ windowTitle WRITE setWindowTitle)
    Q_PROPERTY(QString Hint READ toolTip WRITE setToolTip)
    Q_PROPERTY(int Left READ x WRITE setLeft)
    Q_PROPERTY(int Top READ y WRITE setTop)
    // The editor of the active TeX document window, or none.
    Q_PROPERTY(QObject *oEditWindow READ oEditWindow)
public:
    // arguments: the program's command-line arguments (files to open).
    explicit TMainForm(const QStringList &arguments, QWidget *parent = nullptr);
    ~TMainForm() override;

    // The folders of the shipped files and of the user's own.
    QString programDir() const { return ProgramDir; }
    QString userDir() const { return UserDir; }
    // True from program start until the end of the first activation.
    static bool firstTime() { return FirstTime; }

    // Non-empty when the default settings could not be imported; the
    // program then shows it and ends.
    QString creationError() const { return creationError_; }

    // Dialogs created once at start and reused.
    void createDialogs(TSplash *splash);
    TfrmURLError *frmURLError() const { return frmURLError_; }
    TTipDialog *tipDialog() const { return tipDialog_; }
    DocumentManager *documents() const { return documents_; }
    // Where the unsaved texts of the documents are kept against a crash.
    QString recoveryFolder() const;
    // Where the user's own symbol bitmaps go (the program folder is not the
    // user's to write).
    QString userSymbolsFolder() const;
    WorkplacePane *workplacePane() const { return workplacePane_; }
    ToolRunController *tools() const { return tools_; }
    PdfController *pdf() const { return pdf_; }
    ToolbarCustomizer *toolbarCustomizer() const { return toolbars_; }
    MacroController *macros() const { return macros_; }
    ErrorListController *errorList() const { return errorList_; }
    OptionsController *optionsController() const { return optionsController_; }
    CommandRegistry *commands() const { return commands_; }
    FindController *findController() const { return find_; }
    SpellController *spellController() const { return spell_; }
    TableWizardController *tableWizard() const { return tableWizard_; }
    // Status panel 0 shows how far the search has come through the text.
    void updateStatus();
    // The boxes of the start, shown one after the other from the first
    // activation on; the tip of the day comes last.
    StartNotices *startNotices() const { return startNotices_; }
    void showOutputPane();
    void hideOutputPane();
    OutputPane *outputPane() const { return outputPane_; }
    const RecentFiles &recentFiles() const { return recentFiles_; }

    // Starts taking hand-overs from later starts of the program.
    void listenForHandOver();
    // Takes a forwarded command line if this window's title allows it.
    bool takeHandOver(const QString &text);
    void InverseSearch(const QString &text);

    // Document operations other parts of the program call.
    QWidget *CreateMDIChild(const QString &path);
    QMdiSubWindow *FindDocument(const QString &path) const;
    void ReadReopens();

    void FormActivate();
    // The session ends (commitDataRequest): closes as the main window's
    // close does, asking to save; cancels the shutdown when a document or
    // project stays (the user's Cancel, or a failed save).
    void commitData(SessionEnd &session);
    // Start-up's last reading of the workplace pane width (default 100).
    void readProjectPaneWidth();

    // DocumentHost
    QMdiArea *documentArea() const override { return MDIArea; }
    QTabBar *documentTabs() const override { return TabControl1; }
    QLabel *statusPanel(int index) const;
    QMenu *menu(const char *id) const;
    // The editor's context menu and its hidden items ("texShortcuts").
    QMenu *editorPopup() const { return PopupMenu2; }
    void ShowStatusText(const QString &text) override;
    // A command of the main window by its id.
    QAction *action(const char *id) const;
    const Options &options() const override { return options_; }
    QString lastDir() const override { return LastDir; }
    void setLastDir(const QString &dir) override { LastDir = dir; }
    bool closing() const override { return Closing; }
    bool wordWrap() const override;
    void RegisterFile(const QString &path) override;
    WorkplaceNode *AddDocumentToWorkplace(const QString &path) override;
    void ReleaseDocumentNode(TMyForm *window) override;
    bool OpenProject(const QString &path) override;
    QString MainFileOf(const QString &path) const override;
    Workplace *workplace() const override { return workplace_; }
    QString structureCommandsFile() const override;
    QIcon documentIcon(const QString &path) const override;
    QMenu *editorContextMenu() const override { return PopupMenu2; }
    TMyForm *createBibWindow(const QString &path, WorkplaceNode *node) override;

    // The functions macros call on the active editor.
    Iactivex_shell_extension *scriptApi() const;
    QObject *oEditWindow() const;
    void setLeft(int left) { move(left, y()); }
    void setTop(int top) { move(x(), top); }

    // The BIB windows' double-clicks, item commands, drops and import.
    BibWindows *bibWindows() const { return bibWindows_; }
    // The cite keys of every open BIB window, for the citation list.
    QStringList CitationKeys() const;

protected:
    void closeEvent(QCloseEvent *event) override;
    bool event(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void createPanes();
    void createWorkplace();
    void createRunner();
    void setWorkplaceIcons();
    void bindProjectCommands();
    // The tree's selection as the commands see it.
    void updateTreeSelection();
    void showTreePopup(WorkplaceNode *node, const QPoint &at);
    void TreeView1DblClick(WorkplaceNode *node);
    void createBibWindows();
    // File > Save As Template...
    void Template1Click();
    void RebuildActiveStructure();
    void createMenus();
    void createToolbar();
    void createEditorPopup();
    // File > New...: the New dialog, then the document chosen there.
    void FileNewItemClick();
    void createStatusBar();
    void readWindowSettings();
    bool FormClose();
    // The close stopped: the main window stays.
    void abandonClose();
    void writeWindowSettings();
    bool closeForErrorReport();
    void UpdateTitle();
    void rebuildReopenMenus();
    void ReopenFileClick(const QString &path);
    void Button1Click();

    // Shell commands.
    void mnuFileExitExecute();
    void mnuHelpAboutExecute();
    void mnuViewEditorOptionsExecute();
    void mnuHelpDocExecute();
    HelpWindow *helpWindow();
    void mnuHelpLatexExecute();
    // The installed LaTeX2e reference manual, or empty.
    QString latexReferenceFile() const;

    // Typing aids: their lists, the format, bookmark and go-to-line
    // commands, the symbol toolbars (MainFormTyping.cpp).
    void createTypingAids();
    void createSymbolToolbars();
    // Ctrl+F1: the command's entry in the LaTeX2e reference manual.
    void lookupCommand(const QString &command);
    void StatusBarDblClick();
    bool eventFilter(QObject *watched, QEvent *event) override;
    void tileDocuments(Qt::Orientation orientation);
    void arrangeIcons();

    static bool FirstTime;
    QString ProgramDir;
    QString UserDir;
    QString LastDir;
    bool Closing = false;
    QStringList arguments_;
    QString creationError_;
    QString toolbarLayoutFile_;
    Options options_;
    RecentFiles recentFiles_;

    QTabBar *TabControl1;
    QMdiArea *MDIArea;
    QSplitter *Splitter1;
    QSplitter *Splitter2;
    WorkplacePane *workplacePane_;
    OutputPane *outputPane_;
    QMenu *MenuReopen;
    QMenu *mnuFileReopen;
    QLabel *panels_[4] = {};
    QTimer *statusTextTimer_;
    UserSymbolToolbar *ToolBarUser;
    std::unique_ptr<TypingListSource> typingLists_;
    TypingAids *typingAids_ = nullptr;
    std::unique_ptr<LaTeXHelpIndex> helpIndex_;
    QString helpIndexFile_; // the manual the index was read from
    DocumentManager *documents_;
    std::unique_ptr<MainFormScriptApi> scriptApi_;
    RecoveryKeeper *recovery_ = nullptr;
    Workplace *workplace_ = nullptr;
    BibWindows *bibWindows_ = nullptr;
    ErrorListController *errorList_ = nullptr;
    ToolRunController *tools_ = nullptr;
    PdfController *pdf_ = nullptr;
    MacroController *macros_ = nullptr;
    OptionsController *optionsController_ = nullptr;
    CommandRegistry *commands_ = nullptr;
    FindController *find_ = nullptr;
    CleanupController *cleanup_ = nullptr;
    SpellController *spell_ = nullptr;
    TableWizardController *tableWizard_ = nullptr;
    std::unique_ptr<WorkplaceIcons> icons_;
    QMenu *AdvPopupWorkplace = nullptr;
    QMenu *PopupMenu2 = nullptr;
    TSplash *splash_ = nullptr;
    HelpWindow *helpWindow_ = nullptr;
    TfrmURLError *frmURLError_ = nullptr;
    TTipDialog *tipDialog_ = nullptr;
    StartNotices *startNotices_ = nullptr;
    InstanceServer *instanceServer_ = nullptr;
    bool activationQueued_ = false;
    // A session end closed everything; the quit that follows needs no
    // second round.
    bool closedForSession_ = false;
    // A session end that allowed no questions: the main window goes, and
    // the unsaved texts wait in their recovery files.
    bool endedWithoutQuestions_ = false;

    // The toolbars' captions, style and saved layout.
    ToolbarCustomizer *toolbars_ = nullptr;
};
