// The main window's panes around the document area, and the reopen list.
#include "app/CommandRegistry.h"
#include "app/OutputPane.h"
#include "app/TMainForm.h"
#include "app/WorkplacePane.h"
#include "base/ActionIds.h"
#include "base/Settings.h"
#include "base/SettingsStore.h"
#include "base/TLog.h"

#include <QAction>
#include <QFileInfo>
#include <QMdiArea>
#include <QMenu>
#include <QSplitter>
#include <QTabBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

// Builds the central widget as two nested splitters: vertical Splitter2 holds horizontal Splitter1
// (workplace pane left, document column right) on top and the output pane below. MDIArea,
// TabControl1, outputPane_ and both splitters are created only here, so the methods below that use
// them need this to have run first.
void TMainForm::createPanes()
{
    auto *host = new QWidget(this);
    host->setObjectName(QStringLiteral("ClientArea"));
    auto *hostLayout = new QVBoxLayout(host);
    hostLayout->setContentsMargins(0, 0, 0, 0);

    Splitter2 = new QSplitter(Qt::Vertical, host);
    Splitter2->setObjectName(QStringLiteral("Splitter2"));
    Splitter1 = new QSplitter(Qt::Horizontal, Splitter2);
    Splitter1->setObjectName(QStringLiteral("Splitter1"));
    Splitter1->setChildrenCollapsible(true);

    workplacePane_ = new WorkplacePane(Splitter1, host);
    Splitter1->addWidget(workplacePane_);

    auto *documents = new QWidget(Splitter1);
    auto *documentsLayout = new QVBoxLayout(documents);
    documentsLayout->setContentsMargins(0, 0, 0, 0);
    documentsLayout->setSpacing(0);
    TabControl1 = new QTabBar(documents);
    TabControl1->setObjectName(QStringLiteral("TabControl1"));
    TabControl1->setExpanding(false);
    // The tab bar starts hidden. MDIArea is added with stretch 1, so it takes all the height the
    // tab bar does not use.
    TabControl1->setVisible(false);
    MDIArea = new QMdiArea(documents);
    MDIArea->setObjectName(QStringLiteral("MDIArea"));
    documentsLayout->addWidget(TabControl1);
    documentsLayout->addWidget(MDIArea, 1);
    Splitter1->addWidget(documents);
    // Index 1 is the document column, so widening the window grows the documents while the
    // workplace pane keeps its width.
    Splitter1->setStretchFactor(1, 1);

    outputPane_ = new OutputPane(Splitter2);
    Splitter2->addWidget(Splitter1);
    Splitter2->addWidget(outputPane_);
    // Index 0 is Splitter1, so extra height goes to the panes above and the output pane keeps its
    // size.
    Splitter2->setStretchFactor(0, 1);
    // The pane's own hide request goes through Button1Click, which also clears the View Output
    // check, as the menu command does.
    connect(outputPane_, &OutputPane::hideRequested, this, &TMainForm::Button1Click);

    hostLayout->addWidget(Splitter2);
    setCentralWidget(host);
}

void TMainForm::Button1Click()
{
    hideOutputPane();
}

void TMainForm::hideOutputPane()
{
    outputPane_->hideRemembering();
    action(ActionIds::ViewOutput)->setChecked(false);
}

void TMainForm::showOutputPane()
{
    // The check is set before the visibility test, so the action agrees with the pane even when it
    // was already shown.
    action(ActionIds::ViewOutput)->setChecked(true);
    if (outputPane_->isVisible())
        return;
    outputPane_->show();
    const int total = Splitter2->height();
    // Clamps the remembered height to at least 60 and to at most total - 100, so 100 pixels stay
    // for the documents; the upper bound never drops below 60. With total 400 and remembered 500
    // the pane gets 300; with total 120 the bound is max(60, 20) = 60 and the pane gets 60.
    const int height = qBound(60, outputPane_->rememberedHeight(), qMax(60, total - 100));
    Splitter2->setSizes({ total - height, height });
}

void TMainForm::ReadReopens()
{
    LogStep(QStringLiteral("    ReadReopens Cleanup..."));
    LogStep(QStringLiteral("    ReadReopens GetNew..."));
    // Loads the list from the settings store, then rebuilds both reopen menus from it.
    recentFiles_.read(SettingsStore());
    rebuildReopenMenus();
}

void TMainForm::RegisterFile(const QString &path)
{
    LogStep(QStringLiteral("    RegisterFile Cleanup..."));
    // Rebuilding after registering makes both menus show the updated list at once.
    recentFiles_.registerFile(path);
    LogStep(QStringLiteral("    RegisterFile 6..."));
    rebuildReopenMenus();
}

void TMainForm::rebuildReopenMenus()
{
    // Indexed by int(RecentFiles::kindOf(path)), so this order must follow the values of
    // RecentFiles::Kind.
    static const char *icons[] = { "project", "bib", "tex", "other" };
    for (QMenu *menu : { MenuReopen, mnuFileReopen }) {
        // clear() deletes the menu's own actions, and with them their connections, so a rebuild
        // never doubles entries or triggers.
        menu->clear();
        for (int i = 0; i < recentFiles_.size(); ++i) {
            const QString path = recentFiles_.paths().at(i);
            QAction *item = menu->addAction(recentFiles_.caption(i));
            item->setStatusTip(path);
            item->setToolTip(path);
            item->setData(path);
            item->setIcon(QIcon(ProgramDir + QStringLiteral("/Bitmaps/filetypes/")
                + QLatin1String(icons[int(RecentFiles::kindOf(path))]) + QStringLiteral(".png")));
            // The path is captured by value, so the entry keeps opening the file it shows even
            // after the list changes.
            connect(item, &QAction::triggered, this, [this, path] { ReopenFileClick(path); });
        }
    }
    // The recentFiles context flag is true only while the list holds at least one file.
    commands_->updateContext([this](CommandContext &context) { context.recentFiles = recentFiles_.size() > 0; });
}

void TMainForm::ReopenFileClick(const QString &path)
{
    // A project path goes to OpenProject first; if that fails, the path falls through and opens as
    // a plain document.
    if (RecentFiles::kindOf(path) == RecentFiles::Kind::Project && OpenProject(path))
        return;
    CreateMDIChild(path);
}
