#pragma once

#include "ProgramList.h"

#include <QList>
#include <QObject>
#include <QPair>
#include <QPointer>

class ErrorListController;
class ProgramRun;
class QAction;
class QMenu;
class QToolBar;
class QWidget;
class TeXMenuBuilder;
class TMainForm;
struct RunOutcome;

// The TeX menu and the runs of its programs: builds the program actions
// from the stored list, saves and picks the file to run on, shows the
// program's output as it comes while the rest of the window is disabled,
// forwards what is typed into the output pane, and scans the log when the
// program has ended.
class ToolRunController : public QObject
{
    Q_OBJECT
public:
    ToolRunController(TMainForm *form, QMenu *mnuTeX, ErrorListController *errorList);

    // LoadProgramList, the icons, BuildProgramActions and BuildTeXMenu.
    void loadPrograms(const QString &programDir);
    void RunProgram(int slot);
    QString LastTarget() const;
    bool isRunning() const;
    ProgramRun *run() const { return run_; }
    QToolBar *ToolbarTex() const { return toolbar_; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setInterfaceEnabled(bool enabled);
    void appendOutput(const QString &text);
    void runFinished(const RunOutcome &outcome);

    TMainForm *form_;
    ErrorListController *errorList_;
    ProgramList programs_;
    TeXMenuBuilder *menuBuilder_;
    QToolBar *toolbar_;
    ProgramRun *run_;
    // What was disabled for a run, with its state before.
    QList<QPair<QPointer<QAction>, bool>> disabledActions_;
    QList<QPointer<QWidget>> disabledWidgets_;
};
