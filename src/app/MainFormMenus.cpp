// The main window's menus and the shell's own commands.
#include "app/CleanupController.h"
#include "app/CommandRegistry.h"
#include "app/ErrorListController.h"
#include "app/FindController.h"
#include "app/HelpWindow.h"
#include "app/OptionsController.h"
#include "app/ShellCommands.h"
#include "app/TMainForm.h"
#include "app/TSplash.h"
#include "app/TTipDialog.h"
#include "app/TableWizardController.h"
#include "app/ToolbarCustomizer.h"
#include "app/WorkplacePane.h"
#include "base/ActionIds.h"
#include "bib/window/BibWindows.h"
#include "config/TNewDialog.h"
#include "editor/DocumentManager.h"
#include "editor/TMDIChild.h"

#include <QAction>
#include <QClipboard>
#include <QDesktopServices>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMessageBox>
#include <QPainter>
#include <QPainterPath>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>

namespace {

// Where the LaTeX2e reference manual may be installed.
QStringList latexReferenceCandidates(const QString &programDir)
{
    // latexReferenceFile() checks these paths in this order, so a copy in the program's own
    // Documentation folder wins over a distribution's copy.
    return {
        programDir + QStringLiteral("/Documentation/latex2e.html"),
        QStringLiteral("/usr/share/doc/latex2e-help-texinfo/latex2e.html"),
        QStringLiteral("/usr/share/doc/texlive-doc/latex/latex2e-help-texinfo/latex2e.html"),
        QStringLiteral("/usr/share/texlive/texmf-dist/doc/latex/latex2e-help-texinfo/latex2e.html"),
        QStringLiteral("/usr/share/texmf/doc/latex/latex2e-help-texinfo/latex2e.html"),
    };
}

// The commands' icons, in the menus and on the toolbar: the desktop
// theme's where it has one, else the style's own, else one drawn here.
constexpr auto drawnWordWrap = QStyle::SP_CustomBase;
// SP_CustomBase and the value after it are outside the style's own pixmaps; here they only mark
// the icons that commandIcon() draws itself.
constexpr auto drawnClose = QStyle::StandardPixmap(QStyle::SP_CustomBase + 1);
// Each entry gives an action id, a desktop theme icon name and the fallback to use when the theme
// lacks that icon.
const struct {
    const char *id;
    const char *themeName;
    QStyle::StandardPixmap fallback;
} commandIcons[] = {
    { ActionIds::FileNew, "document-new", QStyle::SP_FileIcon },
    { ActionIds::FileOpen, "document-open", QStyle::SP_DialogOpenButton },
    { ActionIds::FileSave, "document-save", QStyle::SP_DialogSaveButton },
    { ActionIds::FileClose, "document-close", drawnClose },
    { ActionIds::EditUndo, "edit-undo", QStyle::SP_ArrowBack },
    { ActionIds::EditRedo, "edit-redo", QStyle::SP_ArrowForward },
    { ActionIds::EditWordWrap, "format-text-wrap", drawnWordWrap },
};

// Lines of text, the last one bent back to the start of the next line.
QIcon drawnWordWrapIcon(const QPalette &palette)
{
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // The pen takes the palette's window-text colour, so the drawn icon matches light and dark
    // palettes.
    QPen pen(palette.color(QPalette::Active, QPalette::WindowText), 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.setPen(pen);
    painter.drawLine(QPointF(4, 7), QPointF(28, 7));
    painter.drawLine(QPointF(4, 25), QPointF(13, 25));
    QPainterPath bend;
    bend.moveTo(4, 16);
    bend.lineTo(23, 16);
    // The arc box spans x 18 to 28 and y 16 to 25. Starting at 90 degrees and sweeping -180 runs
    // clockwise from (23,16) round the right side to (23,25). The line then goes back to (18,25),
    // where the two strokes below form an arrowhead pointing left.
    bend.arcTo(QRectF(18, 16, 10, 9), 90, -180);
    bend.lineTo(18, 25);
    painter.drawPath(bend);
    painter.drawLine(QPointF(18, 25), QPointF(21.5, 21.5));
    painter.drawLine(QPointF(18, 25), QPointF(21.5, 28.5));
    return QIcon(pixmap);
}

// A cross in a grey disc, in the manner of the style's arrows beside it.
QIcon drawnCloseIcon()
{
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x8a, 0x8a, 0x8a));
    // The disc spans 3 to 29, so its centre is (16,16), the same point where the two diagonals
    // from 11 to 21 cross.
    painter.drawEllipse(QRectF(3, 3, 26, 26));
    painter.setPen(QPen(Qt::white, 3.5, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(11, 11), QPointF(21, 21));
    painter.drawLine(QPointF(21, 11), QPointF(11, 21));
    return QIcon(pixmap);
}

QIcon commandIcon(const char *themeName, QStyle::StandardPixmap fallback, const QWidget *widget)
{
    const QString name = QString::fromLatin1(themeName);
    // Theme icon first. The two marker values are checked before standardIcon, because the style
    // does not know them.
    if (QIcon::hasThemeIcon(name))
        return QIcon::fromTheme(name);
    if (fallback == drawnWordWrap)
        return drawnWordWrapIcon(widget->palette());
    if (fallback == drawnClose)
        return drawnCloseIcon();
    return widget->style()->standardIcon(fallback, nullptr, widget);
}

} // namespace

void TMainForm::createMenus()
{
    QMenuBar *bar = menuBar();
    bar->setObjectName(QStringLiteral("MainMenu"));
    // The registry must exist before createEditorPopup() and every bind below. menu() finds menus
    // by the object names that buildMenus gives them.
    commands_ = new CommandRegistry(this);
    commands_->addCommands(ShellCommands::commands());
    commands_->buildMenus(bar, ShellCommands::menus());
    mnuFileReopen = menu(ActionIds::MenuReopen);
    createEditorPopup();
    MenuReopen = new QMenu(this);
    MenuReopen->setObjectName(QStringLiteral("MenuReopen"));
    // MenuReopen becomes the Open button's drop-down in createToolbar(), so that method needs
    // createMenus() to have run first.
    commands_->adopt(MenuReopen, CommandRules::recentFilesPresent);

    using namespace ActionIds;
    commands_->bind(FileNew, this, &TMainForm::FileNewItemClick);
    commands_->bind(FileOpen, documents_, &DocumentManager::FileOpenItemClick);
    commands_->bind(FileSave, this, [this] { documents_->SaveDocument(documents_->activeDocument()); });
    // A text window is saved as text; any other active document goes to SaveBIBAs. With no active
    // document, nothing happens.
    commands_->bind(FileSaveAs, this, [this] {
        TMyForm *active = documents_->activeDocument();
        if (auto *window = qobject_cast<TMDIChild *>(active))
            documents_->SaveDocumentAs(window);
        else if (active)
            documents_->SaveBIBAs(active);
    });
    commands_->bind(FileSaveTemplate, this, &TMainForm::Template1Click);
    commands_->bind(FileImportBIB, this, [this] { bibWindows_->ImportBibFile(); });
    commands_->bind(FileSaveAll, documents_, &DocumentManager::SaveallClick);
    commands_->bind(FileClose, documents_, &DocumentManager::mnuFileCloseExecute);
    commands_->bind(FileCloseAll, documents_, &DocumentManager::btnCloseAllClick);
    commands_->bind(FileExit, this, &TMainForm::mnuFileExitExecute);
    cleanup_ = new CleanupController(
        options_, this,
        [this](const QString &text) {
            statusPanel(2)->setText(text);
            // repaint() paints at once instead of waiting for the event loop, so the text shows
            // while the caller is still busy.
            statusPanel(2)->repaint();
        },
        [this](const QString &path) { return documents_->FindDocument(path) != nullptr; });
    commands_->bind(FileCleanup, cleanup_, &CleanupController::Cleanup1Click);

    // id is captured by value, so each lambda forwards its own edit command.
    for (const char *id : { EditUndo, EditRedo, EditCut, EditCopy, EditPaste, EditSelectAll })
        commands_->bind(id, this, [this, id] { documents_->editCommand(id); });
    commands_->bind(EditWordWrap, documents_, &DocumentManager::setWordWrap);

    // The position is shown once the caret's own report (the row) is in.
    find_ = new FindController(documents_, this,
        [this] { QMetaObject::invokeMethod(this, &TMainForm::updateStatus, Qt::QueuedConnection); });
    commands_->bind(EditFind, find_, &FindController::Find1Click);
    commands_->bind(EditFindAgain, find_, &FindController::Findagain1Click);
    // The presence of find text goes into the command context as findText.
    connect(find_, &FindController::findTextPresent, this, [this](bool present) {
        commands_->updateContext([present](CommandContext &context) { context.findText = present; });
    });

    // Checked before binding, to match the pane's starting state. The connect below keeps the
    // check in step when the pane hides or shows itself.
    action(ShowStructure)->setChecked(true);
    commands_->bind(ShowStructure, this, [this](bool on) { workplacePane_->setShown(on); });
    connect(workplacePane_, &WorkplacePane::shownChanged, action(ShowStructure), &QAction::setChecked);
    commands_->bind(AutoHideStructure, this, [this](bool on) { workplacePane_->setAutoHide(on); });
    commands_->bind(ViewBuildStructure, this, &TMainForm::RebuildActiveStructure);
    commands_->bind(ViewLog, this, [this] { errorList_->mnuViewLogExecute(); });
    commands_->bind(ViewErrors, this, [this] { errorList_->mnuViewErrorsExecute(); });
    // The way back for a pane closed with its "x".
    commands_->bind(ViewOptions, this, [this] { optionsController_->Options1Click(); });
    commands_->bind(ViewOutput, this, [this](bool on) { on ? showOutputPane() : hideOutputPane(); });
    commands_->bind(ViewEditorOptions, this, &TMainForm::mnuViewEditorOptionsExecute);
    commands_->bind(ViewCustomize, this, [this] {
        // toolbars_ may not exist yet, and then the command does nothing.
        if (toolbars_)
            toolbars_->mnuViewCustomizeExecute();
    });

    bindProjectCommands();

    tableWizard_ = new TableWizardController(documents_, this, statusPanel(0), [this](const QString &text) {
        ShowStatusText(text);
        statusPanel(2)->repaint();
    });
    commands_->bind(FormatTable, tableWizard_, &TableWizardController::mnuFormatTableExecute);

    commands_->bind(WindowTileHorz, this, [this] { tileDocuments(Qt::Horizontal); });
    commands_->bind(WindowTileVert, this, [this] { tileDocuments(Qt::Vertical); });
    // Cascading uses QMdiArea's own method, while tiling uses tileDocuments() below.
    commands_->bind(WindowCascade, MDIArea, &QMdiArea::cascadeSubWindows);
    commands_->bind(WindowArrange, this, &TMainForm::arrangeIcons);

    commands_->bind(HelpDoc, this, &TMainForm::mnuHelpDocExecute);
    commands_->bind(HelpLatex, this, &TMainForm::mnuHelpLatexExecute);
    commands_->bind(HelpTips, this, [this] {
        if (tipDialog_)
            tipDialog_->show();
    });
    commands_->bind(HelpAbout, this, &TMainForm::mnuHelpAboutExecute);

    // Paste depends on the clipboard, which changes without any event here.
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, documents_, &DocumentManager::UpdateMenuItems);
    connect(documents_, &DocumentManager::stateChanged, this, [this](const DocumentState &state) {
        commands_->updateContext([&state](CommandContext &context) { context.document = state; });
    });
}

QMenu *TMainForm::menu(const char *id) const
{
    return menuBar()->findChild<QMenu *>(QLatin1String(id));
}

void TMainForm::mnuFileExitExecute()
{
    // Only a Yes answer calls close().
    if (QMessageBox::question(this, tr("Confirm"), tr("Ok to exit Tavrel?"),
            QMessageBox::Yes | QMessageBox::No)
        == QMessageBox::Yes)
        close();
}

void TMainForm::mnuHelpAboutExecute()
{
    // Without a splash dialog, About does nothing.
    if (splash_)
        splash_->exec();
}

HelpWindow *TMainForm::helpWindow()
{
    // Made when first asked for: most runs never open it.
    if (!helpWindow_)
        helpWindow_ = new HelpWindow(this);
    return helpWindow_;
}

void TMainForm::mnuHelpDocExecute()
{
    const QString manual = ProgramDir + QStringLiteral("/Documentation/Tavrel.html");
    // A missing manual gets a warning that names the path, instead of an empty help window.
    if (!QFileInfo::exists(manual)) {
        QMessageBox::warning(this, QStringLiteral("Tavrel XP"), tr("Cannot open the manual \"%1\".").arg(manual));
        return;
    }
    helpWindow()->showFile(manual);
}

QString TMainForm::latexReferenceFile() const
{
    for (const QString &candidate : latexReferenceCandidates(ProgramDir))
        if (QFileInfo::exists(candidate))
            return candidate;
    return {};
}

void TMainForm::mnuHelpLatexExecute()
{
    // The first existing candidate is shown. If none exists, a message names the Documentation
    // folder to copy the file into.
    if (const QString manual = latexReferenceFile(); !manual.isEmpty()) {
        helpWindow()->showFile(manual);
        return;
    }
    QMessageBox::information(this, QStringLiteral("Tavrel XP"),
        tr("The LaTeX2e reference manual (latex2e.html) was not found. Install the LaTeX "
           "documentation of your TeX distribution, or copy latex2e.html into %1.")
            .arg(ProgramDir + QStringLiteral("/Documentation")));
}

void TMainForm::tileDocuments(Qt::Orientation orientation)
{
    QList<QMdiSubWindow *> windows;
    const QList<QMdiSubWindow *> all = MDIArea->subWindowList();
    // Only visible, non-minimised windows are tiled; minimised ones are left to arrangeIcons().
    for (QMdiSubWindow *window : all)
        if (window->isVisible() && !window->isMinimized())
            windows.append(window);
    if (windows.isEmpty())
        return;
    const QRect area = MDIArea->viewport()->rect();
    const int n = int(windows.size());
    for (int i = 0; i < n; ++i) {
        // showNormal() comes first, so a maximised window will take the geometry set next.
        windows.at(i)->showNormal();
        // Horizontal tiles are strips one above the other.
        if (orientation == Qt::Horizontal) {
            // Integer division: with a height of 700 and three windows, h is 233, the strips start
            // at 0, 233 and 466, and the last row of pixels stays empty.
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
    // Icons are laid left to right along the bottom edge and wrap upwards. x > 0 lets an icon
    // wider than the area still take a row of its own instead of wrapping for ever. For example,
    // with a width of 500 and icons 160 wide, the fourth icon starts a new row, since 480 + 160 >
    // 500.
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
        // bottom() is height - 1, so the + 1 puts the icon's lower edge on row y. For example,
        // with a height of 600 and an icon 30 high, the icon spans rows 570 to 599.
        window->move(x, y - size.height() + 1);
        x += size.width();
    }
}

void TMainForm::FileNewItemClick()
{
    // The dialog lists the templates of the user folder's TEMPLATE folder and shows icons for new
    // TeX and BibTeX files.
    TNewDialog dialog(UserDir + QStringLiteral("/TEMPLATE"), documentIcon(QStringLiteral("new.tex")),
        documentIcon(QStringLiteral("new.bib")), this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    switch (dialog.choice()) {
    case TNewDialog::Choice::TeXFile:
        documents_->NewDocument();
        break;
    case TNewDialog::Choice::BibFile:
        documents_->NewBibDocument();
        break;
    case TNewDialog::Choice::Template:
        documents_->NewDocumentFrom(dialog.templatePath());
        break;
    case TNewDialog::Choice::None:
        break;
    }
}

void TMainForm::Template1Click()
{
    // Only a text window can be saved as a template; any other active document is ignored.
    if (auto *window = qobject_cast<TMDIChild *>(documents_->activeDocument()))
        documents_->SaveDocumentAsTemplate(window, UserDir + QStringLiteral("/TEMPLATE"));
}

void TMainForm::createEditorPopup()
{
    const MenuSpec &spec = ShellCommands::editorPopup();
    PopupMenu2 = new QMenu(this);
    PopupMenu2->setObjectName(QLatin1String(spec.id));
    commands_->fillMenu(PopupMenu2, spec.items, {});
    // Hidden items under which the program and macro actions hang, by the
    // names macros know them by; their keys work through the main window.
    for (const auto &[caption, name] : { std::pair { "tex", "texShortcuts" }, std::pair { "makro", "makroShortcuts" } }) {
        // Only the menu's action is hidden. The submenu object still exists under its name, so
        // findChild can locate it.
        QMenu *hidden = PopupMenu2->addMenu(QLatin1String(caption));
        hidden->setObjectName(QLatin1String(name));
        hidden->menuAction()->setVisible(false);
    }
}

void TMainForm::createToolbar()
{
    // Each action in the table gets its icon from commandIcon(), which prefers the desktop theme.
    for (const auto &[id, themeName, fallback] : commandIcons)
        action(id)->setIcon(commandIcon(themeName, fallback, this));
    QToolBar *toolbar = commands_->buildToolbar(ShellCommands::mainToolbar());
    addToolBar(Qt::TopToolBarArea, toolbar);
    // The Open button's drop-down is the reopen list.
    auto *open = qobject_cast<QToolButton *>(toolbar->widgetForAction(action(ActionIds::FileOpen)));
    open->setMenu(MenuReopen);
    // In this mode a click on the button runs Open, and its arrow shows the reopen list.
    open->setPopupMode(QToolButton::MenuButtonPopup);
}
