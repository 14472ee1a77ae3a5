// The main window's menus and the shell's own commands.
#include "ActionIds.h"
#include "TMainForm.h"
#include "TSplash.h"
#include "TTipDialog.h"

#include <QAction>
#include <QDesktopServices>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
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
    QAction *exit = addCommand(file, ActionIds::FileExit, QStringLiteral("E&xit"), QStringLiteral("Exit Tavrel."));
    exit->setShortcut(QKeySequence(Qt::ALT | Qt::Key_F4));
    connect(exit, &QAction::triggered, this, &TMainForm::mnuFileExitExecute);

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
