#pragma once

#include "runner/ProgramList.h"

#include <QIcon>
#include <QList>
#include <QObject>

class ErrorListController;
class ProgramRun;
class QMenu;
class QToolBar;
class QWidget;
class TeXMenuBuilder;
class TMainForm;
struct RunOutcome;

// The TeX menu and the runs of its programs: builds the program actions
// from the stored list and registers them as commands, saves and picks the
// file to run on, shows the program's output as it comes while the
// commands know a tool is running and the rest of the window is locked,
// forwards what is typed into the output pane, and scans the log when the
// program has ended.
class ToolRunController : public QObject {
    Q_OBJECT
public:
    ToolRunController(TMainForm *form, QMenu *mnuTeX, ErrorListController *errorList);

    // LoadProgramList, the icons, BuildProgramActions and BuildTeXMenu.
    void loadPrograms(const QString &programDir);
    bool hasPrograms() const { return !programs_.order.isEmpty(); }
    // The live list the options dialog edits.
    ProgramList &programs() { return programs_; }
    // The program icons read again from the program folder.
    QList<QIcon> reloadIcons(const QString &programDir);
    // BuildProgramActions and BuildTeXMenu from the list as it is now.
    void rebuildPrograms();
    // The icon of the first entry that opens the built-in PDF view, or none.
    QIcon internalViewerIcon() const;
    // Hands the window's menu bar, toolbars and panes to the commands, which
    // disable them while a tool runs; called once they all exist.
    void lockDuringRuns();
    void RunProgram(int slot);
    QString LastTarget() const;
    bool isRunning() const;
    ProgramRun *run() const { return run_; }
    QToolBar *ToolbarTex() const { return toolbar_; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Tells the commands, which lock (or free) the window's panes.
    void setRunning(bool running);
    void appendOutput(const QString &text);
    void runFinished(const RunOutcome &outcome);

    TMainForm *form_;
    ErrorListController *errorList_;
    ProgramList programs_;
    TeXMenuBuilder *menuBuilder_;
    QToolBar *toolbar_;
    ProgramRun *run_;
};
