// The main window's menus and the shell's own commands.
#include "ActionIds.h"
#include "TMainForm.h"
#include "TSplash.h"
#include "TTipDialog.h"
#include "DocumentManager.h"
#include "ErrorListController.h"
#include "TMDIChild.h"
#include "WorkplacePane.h"

#include <QAction>
#include <QDesktopServices>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QMessageBox>
#include <QUrl>

namespace {

QAction *addCommand(QMenu *menu, const char *id, const QString &caption, const QString &hint)
{
    QAction *action = menu->addAction(caption);
    action->setObjectName(QLatin1String(id));
    action->setStatusTip(hint);
    return action;
}

// Where the LaTeX2e reference manual may be installed.
QStringList latexReferenceCandidates(const QString &programDir)
{
    return {
        programDir + QStringLiteral("/Documentation/latex2e.html"),
        QStringLiteral("/usr/share/doc/latex2e-help-texinfo/latex2e.html"),
        QStringLiteral("/usr/share/doc/texlive-doc/latex/latex2e-help-texinfo/latex2e.html"),
        QStringLiteral("/usr/share/texlive/texmf-dist/doc/latex/latex2e-help-texinfo/latex2e.html"),
        QStringLiteral("/usr/share/texmf/doc/latex/latex2e-help-texinfo/latex2e.html"),
    };
}

} // namespace

void TMainForm::createMenus()
{
    QMenuBar *bar = menuBar();
    bar->setObjectName(QStringLiteral("MainMenu"));

    QMenu *file = bar->addMenu(QStringLiteral("&File"));
    file->setObjectName(QLatin1String(ActionIds::MenuFile));
    const auto command = [this](QMenu *menu, const char *id, const QString &caption, const QString &hint,
                                const QKeySequence &keys, void (DocumentManager::*slot)()) {
        QAction *action = addCommand(menu, id, caption, hint);
        action->setShortcut(keys);
        connect(action, &QAction::triggered, documents_, slot);
        return action;
    };
    command(file, ActionIds::FileNew, QStringLiteral("&New"), QStringLiteral("Creates a new document."),
            QKeySequence(Qt::CTRL | Qt::Key_N), &DocumentManager::NewDocument);
    command(file, ActionIds::FileOpen, QStringLiteral("&Open..."), QStringLiteral("Opens an existing file."),
            QKeySequence(Qt::CTRL | Qt::Key_O), &DocumentManager::FileOpenItemClick);
    mnuFileReopen = file->addMenu(QStringLiteral("&Reopen"));
    mnuFileReopen->setObjectName(QLatin1String(ActionIds::MenuReopen));
    MenuReopen = new QMenu(this);
    MenuReopen->setObjectName(QStringLiteral("MenuReopen"));
    file->addSeparator();
    QAction *save = addCommand(file, ActionIds::FileSave, QStringLiteral("&Save"),
                               QStringLiteral("Saves the active document."));
    save->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    connect(save, &QAction::triggered, this, [this] { documents_->SaveDocument(documents_->activeDocument()); });
    QAction *saveAs = addCommand(file, ActionIds::FileSaveAs, QStringLiteral("Save &As..."),
                                 QStringLiteral("Saves the active document under a new name."));
    connect(saveAs, &QAction::triggered, this, [this] {
        if (auto *window = qobject_cast<TMDIChild *>(documents_->activeDocument()))
            documents_->SaveDocumentAs(window);
    });
    command(file, ActionIds::FileSaveAll, QStringLiteral("Save A&ll"), QStringLiteral("Saves all modified documents."),
            QKeySequence(), &DocumentManager::SaveallClick);
    file->addSeparator();
    command(file, ActionIds::FileClose, QStringLiteral("&Close"), QStringLiteral("Closes the active document."),
            QKeySequence(Qt::CTRL | Qt::Key_F4), &DocumentManager::mnuFileCloseExecute);
    command(file, ActionIds::FileCloseAll, QStringLiteral("Close A&ll"), QStringLiteral("Closes all documents."),
            QKeySequence(), &DocumentManager::btnCloseAllClick);
    file->addSeparator();
    QAction *exit = addCommand(file, ActionIds::FileExit, QStringLiteral("E&xit"), QStringLiteral("Exit Tavrel."));
    exit->setShortcut(QKeySequence(Qt::ALT | Qt::Key_F4));
    connect(exit, &QAction::triggered, this, &TMainForm::mnuFileExitExecute);

    QMenu *edit = bar->addMenu(QStringLiteral("&Edit"));
    edit->setObjectName(QLatin1String(ActionIds::MenuEdit));
    const auto editCommand = [this, edit](const char *id, const QString &caption, const QString &hint,
                                          const QKeySequence &keys) {
        QAction *action = addCommand(edit, id, caption, hint);
        action->setShortcut(keys);
        // The editor has the same keys of its own; the menu's must not steal them.
        action->setShortcutContext(Qt::WidgetShortcut);
        connect(action, &QAction::triggered, this, [this, id] { documents_->editCommand(id); });
    };
    editCommand(ActionIds::EditUndo, QStringLiteral("&Undo"), QStringLiteral("Undoes the last change."),
                QKeySequence(Qt::CTRL | Qt::Key_Z));
    editCommand(ActionIds::EditRedo, QStringLiteral("&Redo"), QStringLiteral("Redoes the last undone change."),
                QKeySequence(Qt::CTRL | Qt::Key_Y));
    edit->addSeparator();
    editCommand(ActionIds::EditCut, QStringLiteral("Cu&t"), QStringLiteral("Cuts the selection to the clipboard."),
                QKeySequence(Qt::CTRL | Qt::Key_X));
    editCommand(ActionIds::EditCopy, QStringLiteral("&Copy"), QStringLiteral("Copies the selection to the clipboard."),
                QKeySequence(Qt::CTRL | Qt::Key_C));
    editCommand(ActionIds::EditPaste, QStringLiteral("&Paste"), QStringLiteral("Pastes the clipboard's text."),
                QKeySequence(Qt::CTRL | Qt::Key_V));
    editCommand(ActionIds::EditSelectAll, QStringLiteral("Select &All"), QStringLiteral("Selects the whole text."),
                QKeySequence(Qt::CTRL | Qt::Key_A));
    edit->addSeparator();
    QAction *wrap = addCommand(edit, ActionIds::EditWordWrap, QStringLiteral("&Word Wrap"),
                               QStringLiteral("Wraps long lines at the window's edge."));
    wrap->setCheckable(true);
    connect(wrap, &QAction::toggled, documents_, &DocumentManager::setWordWrap);

    QMenu *view = bar->addMenu(QStringLiteral("&View"));
    view->setObjectName(QLatin1String(ActionIds::MenuView));
    QAction *workplace = addCommand(view, ActionIds::ShowStructure, QStringLiteral("&Workplace"),
                                    QStringLiteral("Show or hide the structure window for TeX files."));
    workplace->setCheckable(true);
    workplace->setChecked(true);
    connect(workplace, &QAction::triggered, this, [this](bool on) { CoolBar2->setShown(on); });
    connect(CoolBar2, &WorkplacePane::shownChanged, workplace, &QAction::setChecked);
    QAction *autoHide = addCommand(view, ActionIds::AutoHideStructure, QStringLiteral("Auto &Hide Workplace"),
                                   QStringLiteral("Autohides the structure panel. It is displayed when the mouse is "
                                                  "moved to the left border of Tavrel 2000."));
    autoHide->setCheckable(true);
    connect(autoHide, &QAction::triggered, this, [this](bool on) { CoolBar2->setAutoHide(on); });
    QAction *build = addCommand(view, ActionIds::ViewBuildStructure, QStringLiteral("&Build Structure"),
                                QStringLiteral("Build the structure tree for the current document."));
    build->setVisible(false);
    connect(build, &QAction::triggered, this, &TMainForm::RebuildActiveStructure);

    view->addSeparator();
    QAction *viewLog = addCommand(view, ActionIds::ViewLog, QStringLiteral("Log &File"),
                                  QStringLiteral("View the log file for the current document."));
    connect(viewLog, &QAction::triggered, this, [this] { errorList_->mnuViewLogExecute(); });
    QAction *viewErrors = addCommand(view, ActionIds::ViewErrors, QStringLiteral("&Errors"),
                                     QStringLiteral("Show error list"));
    connect(viewErrors, &QAction::triggered, this, [this] { errorList_->mnuViewErrorsExecute(); });

    createProjectMenu(bar);

    // Filled from the program and macro lists; empty menus stay disabled.
    QMenu *tex = bar->addMenu(QStringLiteral("&TeX"));
    tex->setObjectName(QLatin1String(ActionIds::MenuTeX));
    tex->setEnabled(false);
    QMenu *makro = bar->addMenu(QStringLiteral("&Makro"));
    makro->setObjectName(QLatin1String(ActionIds::MenuMakro));
    makro->setEnabled(false);

    QMenu *window = bar->addMenu(QStringLiteral("&Window"));
    window->setObjectName(QLatin1String(ActionIds::MenuWindow));
    connect(addCommand(window, ActionIds::WindowTileHorz, QStringLiteral("Tile &Horizontally"),
                       QStringLiteral("Arranges the windows one above the other.")),
            &QAction::triggered, this, [this] { tileDocuments(Qt::Horizontal); });
    connect(addCommand(window, ActionIds::WindowTileVert, QStringLiteral("Tile &Vertically"),
                       QStringLiteral("Arranges the windows side by side.")),
            &QAction::triggered, this, [this] { tileDocuments(Qt::Vertical); });
    connect(addCommand(window, ActionIds::WindowCascade, QStringLiteral("&Cascade"),
                       QStringLiteral("Arranges the windows so they overlap.")),
            &QAction::triggered, MDIArea, &QMdiArea::cascadeSubWindows);
    connect(addCommand(window, ActionIds::WindowArrange, QStringLiteral("&Arrange Icons"),
                       QStringLiteral("Arranges the icons of minimized windows.")),
            &QAction::triggered, this, &TMainForm::arrangeIcons);

    QMenu *help = bar->addMenu(QStringLiteral("&Help"));
    help->setObjectName(QLatin1String(ActionIds::MenuHelp));
    connect(addCommand(help, ActionIds::HelpDoc, QStringLiteral("&Documentation"),
                       QStringLiteral("Opens the Tavrel XP manual.")),
            &QAction::triggered, this, &TMainForm::mnuHelpDocExecute);
    connect(addCommand(help, ActionIds::HelpLatex, QStringLiteral("&LaTeX"),
                       QStringLiteral("Opens the LaTeX2e reference manual.")),
            &QAction::triggered, this, &TMainForm::mnuHelpLatexExecute);
    connect(addCommand(help, ActionIds::HelpTips, QStringLiteral("&Show Tips..."),
                       QStringLiteral("Shows the tips of the day.")),
            &QAction::triggered, this, [this] {
                if (tipDialog_)
                    tipDialog_->show();
            });
    help->addSeparator();
    connect(addCommand(help, ActionIds::HelpAbout, QStringLiteral("&About..."),
                       QStringLiteral("Shows version information.")),
            &QAction::triggered, this, &TMainForm::mnuHelpAboutExecute);
}

QMenu *TMainForm::menu(const char *id) const
{
    return menuBar()->findChild<QMenu *>(QLatin1String(id));
}

void TMainForm::mnuFileExitExecute()
{
    if (QMessageBox::question(this, QStringLiteral("Confirm"), QStringLiteral("Ok to exit Tavrel?"),
                              QMessageBox::Yes | QMessageBox::No)
        == QMessageBox::Yes)
        close();
}

void TMainForm::mnuHelpAboutExecute()
{
    if (splash_)
        splash_->exec();
}

void TMainForm::mnuHelpDocExecute()
{
    const QString manual = ProgramDir + QStringLiteral("/Documentation/Tavrel.html");
    if (!QFileInfo::exists(manual) || !QDesktopServices::openUrl(QUrl::fromLocalFile(manual)))
        QMessageBox::warning(this, QStringLiteral("Tavrel XP"),
                             QStringLiteral("Cannot open the manual \"") + manual + QStringLiteral("\"."));
}

void TMainForm::mnuHelpLatexExecute()
{
    for (const QString &candidate : latexReferenceCandidates(ProgramDir)) {
        if (QFileInfo::exists(candidate)) {
            QDesktopServices::openUrl(QUrl::fromLocalFile(candidate));
            return;
        }
    }
    QMessageBox::information(this, QStringLiteral("Tavrel XP"),
                             QStringLiteral("The LaTeX2e reference manual (latex2e.html) was not found. Install "
                                            "the LaTeX documentation of your TeX distribution, or copy "
                                            "latex2e.html into ")
                                 + ProgramDir + QStringLiteral("/Documentation."));
}

void TMainForm::tileDocuments(Qt::Orientation orientation)
{
    QList<QMdiSubWindow *> windows;
    const QList<QMdiSubWindow *> all = MDIArea->subWindowList();
    for (QMdiSubWindow *window : all)
        if (window->isVisible() && !window->isMinimized())
            windows.append(window);
    if (windows.isEmpty())
        return;
    const QRect area = MDIArea->viewport()->rect();
    const int n = int(windows.size());
    for (int i = 0; i < n; ++i) {
        windows.at(i)->showNormal();
        // Horizontal tiles are strips one above the other.
        if (orientation == Qt::Horizontal) {
            const int h = area.height() / n;
            windows.at(i)->setGeometry(0, i * h, area.width(), h);
        } else {
            const int w = area.width() / n;
            windows.at(i)->setGeometry(i * w, 0, w, area.height());
        }
    }
}

void TMainForm::arrangeIcons()
{
    const QRect area = MDIArea->viewport()->rect();
    int x = 0;
    int y = area.bottom();
    const QList<QMdiSubWindow *> all = MDIArea->subWindowList();
    for (QMdiSubWindow *window : all) {
        if (!window->isMinimized())
            continue;
        const QSize size = window->size();
        if (x > 0 && x + size.width() > area.width()) {
            x = 0;
            y -= size.height();
        }
        window->move(x, y - size.height() + 1);
        x += size.width();
    }
}

void TMainForm::createToolbar()
{
    QToolBar *toolbar = addToolBar(QStringLiteral("Main"));
    toolbar->setObjectName(QStringLiteral("ToolbarMain"));
    QStyle *style = this->style();
    const struct
    {
        const char *id;
        QStyle::StandardPixmap icon;
    } buttons[] = {
        {ActionIds::FileNew, QStyle::SP_FileIcon},          {ActionIds::FileOpen, QStyle::SP_DialogOpenButton},
        {ActionIds::FileSave, QStyle::SP_DialogSaveButton}, {ActionIds::FileClose, QStyle::SP_DialogCloseButton},
        {ActionIds::EditUndo, QStyle::SP_ArrowBack},        {ActionIds::EditRedo, QStyle::SP_ArrowForward},
    };
    for (const auto &button : buttons) {
        QAction *a = action(button.id);
        a->setIcon(style->standardIcon(button.icon));
        toolbar->addAction(a);
        if (QByteArray(button.id) == ActionIds::FileOpen) {
            // The Open button's drop-down is the reopen list.
            auto *open = qobject_cast<QToolButton *>(toolbar->widgetForAction(a));
            open->setMenu(MenuReopen);
            open->setPopupMode(QToolButton::MenuButtonPopup);
        }
    }
    QAction *wrap = action(ActionIds::EditWordWrap);
    wrap->setIcon(style->standardIcon(QStyle::SP_BrowserReload));
    toolbar->addAction(wrap);
}
