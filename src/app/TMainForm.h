#pragma once

#include <QMainWindow>
#include <QStringList>

class InstanceServer;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QTabBar;
class QTimer;
class TfrmURLError;
class TSplash;
class TTipDialog;
class UserSymbolToolbar;

// The main window: creates and coordinates the panes, menus and dialogs,
// runs the start and close sequences and takes hand-overs from later starts.
class TMainForm : public QMainWindow
{
    Q_OBJECT
public:
    // arguments: the program's command-line arguments (files to open).
    explicit TMainForm(const QStringList &arguments, QWidget *parent = nullptr);
    ~TMainForm() override;

    // Folders and state read across the program.
    QString ProgramDir;
    QString UserDir;
    QString LastDir;
    bool Closing = false;
    bool ScriptAvailable = false;
    int AutoSaveMs = 5 * 60000;
    // True from program start until the end of the first activation.
    static bool FirstTime;
    // Set by a document window's close: 2 = closed, 0 = the user cancelled.
    static int CloseResult;

    // Non-empty when the default settings could not be imported; the
    // program then shows it and ends.
    QString creationError() const { return creationError_; }

    // Dialogs created once at start and reused.
    void createDialogs(TSplash *splash);
    TfrmURLError *frmURLError() const { return frmURLError_; }
    TTipDialog *tipDialog() const { return tipDialog_; }

    // Starts taking hand-overs from later starts of the program.
    void listenForHandOver();
    // Takes a forwarded command line if this window's title allows it.
    bool takeHandOver(const QString &text);
    void InverseSearch(const QString &text);

    void ShowStatusText(const QString &text);

    // Document operations; the document windows fill them in.
    QWidget *CreateMDIChild(const QString &path);
    QMdiSubWindow *FindDocument(const QString &path) const;
    void RegisterFile(const QString &path);

    QMdiArea *documentArea() const { return MDIArea; }
    QLabel *statusPanel(int index) const;
    QMenu *menu(const char *id) const;

    void FormActivate();
    // Start-up's last reading of the workplace pane width (default 100).
    void readProjectPaneWidth();

protected:
    void closeEvent(QCloseEvent *event) override;
    bool event(QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void createMenus();
    void createStatusBar();
    void readWindowSettings();
    bool FormClose();
    void writeWindowSettings();
    bool closeDocumentWindows();
    void closeForErrorReport();
    void UpdateTitle();
    void goToSourceLine(int line);

    // Shell commands.
    void mnuFileExitExecute();
    void mnuHelpAboutExecute();
    void mnuHelpDocExecute();
    void mnuHelpLatexExecute();
    void tileDocuments(Qt::Orientation orientation);
    void arrangeIcons();

    QStringList arguments_;
    QString creationError_;
    QString toolbarLayoutFile_;

    QTabBar *TabControl1;
    QMdiArea *MDIArea;
    QLabel *panels_[4] = {};
    QTimer *Timer2;
    UserSymbolToolbar *ToolBarUser;
    TSplash *splash_ = nullptr;
    TfrmURLError *frmURLError_ = nullptr;
    TTipDialog *tipDialog_ = nullptr;
    InstanceServer *instanceServer_ = nullptr;
    bool activationQueued_ = false;

    // Settings held for the panes and options that other parts of the
    // program show; read at creation and written back at close.
    bool autoSpell_ = true;
    bool wordWrap_ = true;
    bool showStructure_ = true;
    bool autoHideStructure_ = false;
    bool checkMain_ = false;
    bool checkTex_ = true;
    bool checkMakros_ = true;
    int style_ = 0;
    int projectPaneWidth_ = 150;
    int logPanelHeight_ = 150;

};
