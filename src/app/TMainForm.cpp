#include "app/TMainForm.h"

#include "app/CommandRegistry.h"
#include "app/DocumentStatus.h"
#include "app/ErrorReport.h"
#include "app/FindController.h"
#include "app/ForwardedCommandLine.h"
#include "app/LaTeXHelpIndex.h"
#include "app/MacroController.h"
#include "app/MainFormScriptApi.h"
#include "app/OptionsController.h"
#include "app/OutputPane.h"
#include "app/PdfController.h"
#include "app/SpellController.h"
#include "app/StallWatch.h"
#include "app/StartNotices.h"
#include "app/TSplash.h"
#include "app/TTipDialog.h"
#include "app/TfrmURLError.h"
#include "app/ToolRunController.h"
#include "app/ToolbarCustomizer.h"
#include "app/TypingListSource.h"
#include "app/UserFolder.h"
#include "app/UserSymbolToolbar.h"
#include "app/WindowPlacement.h"
#include "app/WorkplacePane.h"
#include "base/ActionIds.h"
#include "base/DefaultSettings.h"
#include "base/Settings.h"
#include "base/SettingsStore.h"
#include "base/TLog.h"
#include "editor/DocumentManager.h"
#include "editor/EditorAdapter.h"
#include "editor/RecoveryKeeper.h"
#include "editor/TMDIChild.h"
#include "editor/TextLooks.h"
#include "editor/TypingAids.h"
#include "macros/EditorObject.h"
#include "macros/ObjectBridge.h"
#include "platform/AppPaths.h"
#include "platform/InstanceChannel.h"
#include "workplace/Workplace.h"
#include "workplace/WorkplaceIcons.h"

#include <QAction>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QSaveFile>
#include <QScreen>
#include <QSessionManager>
#include <QSplitter>
#include <QStatusBar>
#include <QSysInfo>
#include <QTabBar>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

bool TMainForm::FirstTime = true;

namespace {
const QString applicationTitle = QStringLiteral("Tavrel XP");
}

TMainForm::TMainForm(const QStringList &arguments, QWidget *parent)
    : QMainWindow(parent), arguments_(arguments)
{
    setObjectName(QStringLiteral("MainForm"));
    setWindowTitle(applicationTitle);
    setAcceptDrops(true);
    FirstTime = true;
    Closing = false;

    createPanes();
    createStatusBar();
    options_.load(SettingsStore());
    documents_ = new DocumentManager(this, this);
    scriptApi_ = std::make_unique<MainFormScriptApi>(documents_, this);
    connect(documents_, &DocumentManager::activeDocumentChanged, this, &TMainForm::UpdateTitle);
    auto *documentStatus = new DocumentStatus(panels_[0], panels_[1], panels_[3], this);
    connect(documents_, &DocumentManager::activeDocumentChanged, documentStatus, [this, documentStatus] {
        TMyForm *active = documents_->activeDocument();
        documentStatus->followWindow(active);
    });
    startNotices_ = new StartNotices(this);
    createWorkplace();
    createMenus();
    createToolbar();
    createRunner();
    pdf_ = new PdfController(this);
    readWindowSettings();

    ProgramDir = AppPaths::programDir();
    UserDir = AppPaths::userDir();
    setWorkplaceIcons();
    tools_->loadPrograms(ProgramDir);
    // Scripts reach the main window as "Tavrel": its properties, children
    // and the script API.
    macros_ = new MacroController(this, [this] { return Macros::wrapObject(this, scriptApi()); });
    macros_->loadMakros(ProgramDir);
    optionsController_ = new OptionsController(this, options_, tools_);
    spell_ = new SpellController(this, documents_, commands_, options_, UserDir);
    createTypingAids();
    SettingsStore store;
    store.write(Settings::Path, ProgramDir);

    // The user's own symbols sit beside the shipped ones, since the program
    // folder is not the user's to write.
    createSymbolToolbars();
    tools_->lockDuringRuns();

    QDir().mkpath(UserDir);
    TLog &log = TLog::instance();
    log.setFileName(UserDir + QStringLiteral("/Tavrel.log"));
    log.setTimeStamps(true);
    log.setFailureHandler([](const QString &message) {
        QMessageBox::critical(nullptr, tr("Error"), message);
    });
    log.setDebug(store.read(Settings::debug));
    LogStep(QStringLiteral("Log opened for debug mode."));
    if (log.debug())
        new StallWatch(100, this);
    LogStep(QStringLiteral("MainForm.FormCreate"));
    LogStep(QStringLiteral("  OS Version: ") + QSysInfo::kernelType() + QLatin1Char(' ')
        + QSysInfo::kernelVersion() + QLatin1Char(' ') + QSysInfo::prettyProductName());

    const DefaultSettings::CheckResult defaults = DefaultSettings::check(store, AppPaths::windowsDir());
    if (!defaults.ok) {
        creationError_ = defaults.message;
        return;
    }

    LogStep(QStringLiteral("  Profile: ") + UserDir);
    PrepareUserDir(ProgramDir, UserDir);
    macros_->loadModules(UserDir);
    recovery_ = new RecoveryKeeper(recoveryFolder(), this);
    documents_->setRecovery(recovery_);
    documents_->setTeXLooks(HighlightLooks::readTeX(store.readAll(), HighlightLooks::darkDesktop()));
    toolbarLayoutFile_ = UserDir + QStringLiteral("/Toolbars.dat");
    toolbars_ = new ToolbarCustomizer(this, toolbarLayoutFile_, [this] {
        documents_->setTeXLooks(HighlightLooks::readTeX(SettingsStore().readAll(), HighlightLooks::darkDesktop()));
        UserSymbolToolbar::inkSymbolButtons(this);
    });

    // No last folder yet: the file dialogs start at home, not among the
    // program's own files.
    LastDir = store.read(Settings::LastDir);
    LogStep(QStringLiteral("  ReadReopens..."));
    ReadReopens();

    ErrorReport::instance().setCloser([this] { return closeForErrorReport(); });
#if QT_CONFIG(sessionmanager)
    connect(
        qGuiApp, &QGuiApplication::commitDataRequest, this,
        [this](QSessionManager &manager) {
            struct QtSessionEnd : SessionEnd {
                QSessionManager &manager;
                explicit QtSessionEnd(QSessionManager &m) : manager(m) { }
                bool allowsInteraction() override { return manager.allowsInteraction(); }
                void release() override { manager.release(); }
                void cancel() override { manager.cancel(); }
            } session(manager);
            commitData(session);
        },
        Qt::DirectConnection);
#endif
    documents_->UpdateMenuItems();
    outputPane_->hide();
    LogStep(QStringLiteral("Finished."));
}

TMainForm::~TMainForm()
{
    // The document windows outlive this body (they go with the widget
    // tree); what they would tell the document manager and this window on
    // their way out must not reach either.
    delete std::exchange(optionsController_, nullptr);
    // The engine's "Tavrel" object uses the script API: both go together.
    delete std::exchange(macros_, nullptr);
    scriptApi_.reset();
    delete std::exchange(documents_, nullptr);
    SettingsStore().write(Settings::debug, TLog::instance().debug());
    TLog::instance().setFileName(QString());
    ErrorReport::instance().setCloser({});
}

void TMainForm::readWindowSettings()
{
    const SettingsValues settings = SettingsStore().readAll();
    action(ActionIds::EditAutoSpell)->setChecked(settings.read(Settings::AutoSpell));
    const QRect stored(settings.read(Settings::Left), settings.read(Settings::Top), settings.read(Settings::Width),
        settings.read(Settings::Height));
    QList<QRect> screens;
    if (QScreen *primary = QGuiApplication::primaryScreen())
        screens.append(primary->availableGeometry());
    for (QScreen *screen : QGuiApplication::screens())
        if (screen != QGuiApplication::primaryScreen())
            screens.append(screen->availableGeometry());
    const QRect placed = WindowPlacement::fit(stored, screens);
    move(placed.topLeft());
    resize(placed.size());
    workplacePane_->readWidth(settings);
    outputPane_->readHeight(settings);
    action(ActionIds::EditWordWrap)->setChecked(settings.read(Settings::btnWordWrap));
}

void TMainForm::readProjectPaneWidth()
{
    // Read again: the default settings may have been imported since.
    workplacePane_->readWidth(SettingsStore().readAll());
    workplacePane_->setShown(true);
}

void TMainForm::createDialogs(TSplash *splash)
{
    splash_ = splash;
    frmURLError_ = new TfrmURLError(this);
    tipDialog_ = new TTipDialog(ProgramDir + QStringLiteral("/Bitmaps"), userSymbolsFolder(), this);
    if (splash_)
        splash_->step();
}

void TMainForm::createStatusBar()
{
    QStatusBar *bar = statusBar();
    bar->setObjectName(QStringLiteral("StatusBar"));
    bar->setSizeGripEnabled(true);
    const int widths[4] = { 70, 70, 50, 50 };
    for (int i = 0; i < 4; ++i) {
        panels_[i] = new QLabel(bar);
        panels_[i]->setObjectName(QStringLiteral("StatusPanel") + QString::number(i));
        panels_[i]->setMinimumWidth(widths[i]);
        panels_[i]->setFrameShape(QFrame::StyledPanel);
        bar->addWidget(panels_[i], i == 2 ? 1 : 0);
    }
    panels_[0]->setToolTip(tr("Doubleclick to jump to a row."));
    statusTextTimer_ = new QTimer(this);
    statusTextTimer_->setObjectName(QStringLiteral("Timer2"));
    statusTextTimer_->setSingleShot(true);
    statusTextTimer_->setInterval(5000);
    connect(statusTextTimer_, &QTimer::timeout, this, [this] { panels_[2]->clear(); });
}

QLabel *TMainForm::statusPanel(int index) const
{
    return panels_[index];
}

void TMainForm::ShowStatusText(const QString &text)
{
    panels_[2]->setText(text);
    if (!text.isEmpty())
        statusTextTimer_->start();
    panels_[2]->update();
}

void TMainForm::updateStatus()
{
    if (const std::optional<qint64> percent = find_->engine().percent()) {
        panels_[0]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        panels_[0]->setText(QString::number(*percent) + QStringLiteral("%  "));
    }
    statusBar()->repaint();
}

bool TMainForm::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::StatusTip:
        // Hints of menus and buttons go to the messages panel.
        panels_[2]->setText(static_cast<QStatusTipEvent *>(event)->tip());
        return true;
    case QEvent::WindowActivate:
        FormActivate();
        break;
    default:
        break;
    }
    return QMainWindow::event(event);
}

void TMainForm::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // Without a window manager the window may never be activated; the
    // first activation's work must still run once the window shows.
    if (FirstTime && !activationQueued_) {
        activationQueued_ = true;
        QTimer::singleShot(0, this, [this] {
            if (FirstTime)
                FormActivate();
        });
    }
}

void TMainForm::FormActivate()
{
    LogStep(QStringLiteral("MainForm.FormActivate(FirstTime=") + (FirstTime ? QStringLiteral("True") : QStringLiteral("False"))
        + QLatin1Char(')'));
    if (!FirstTime)
        return;
    FirstTime = false;
    const SettingsValues settings = SettingsStore().readAll();
    if (toolbars_) {
        toolbars_->readSettings(settings);
        toolbars_->restoreLayout();
        toolbars_->apply();
    }

    if (settings.read(Settings::Maximized))
        setWindowState(windowState() | Qt::WindowMaximized);
    const bool showStructure = settings.read(Settings::ShowStructure);
    action(ActionIds::ShowStructure)->setChecked(showStructure);
    workplacePane_->setShown(showStructure);
    const bool autoHide = settings.read(Settings::AutoHideStructure);
    action(ActionIds::AutoHideStructure)->setChecked(autoHide);
    workplacePane_->setAutoHide(autoHide);
    tipDialog_->readSettings(settings);
    pdf_->readSettings(settings);

    if (options_.reopen) {
        LogStep(QStringLiteral("  Opening files..."));
        for (const QString &file : settings.read(Settings::OpenFile))
            if (QFileInfo::exists(file))
                documents_->CreateMDIChild(file, DocumentManager::Placement::AfterOutlines);
    }
    if (!arguments_.isEmpty()) {
        LogStep(QStringLiteral("  processing parameters..."));
        for (int i = 0; i < arguments_.size(); ++i) {
            const QString &argument = arguments_.at(i);
            LogStep(QStringLiteral("  parameters") + QString::number(i + 1) + QStringLiteral(": ") + argument);
            if (QFileInfo(argument).isFile()) {
                LogStep(QStringLiteral("  open file..."));
                CreateMDIChild(argument); // which registers it
            }
        }
    }
    macros_->OnStartApplication();
    startNotices_->add([this]() -> QDialog * {
        if (!tipDialog_->showAtStart())
            return nullptr;
        tipDialog_->open();
        return tipDialog_;
    });
    startNotices_->start();
    LogStep(QStringLiteral("Finished."));
}

QString TMainForm::userSymbolsFolder() const
{
    return UserDir + QStringLiteral("/Bitmaps/ToolbarUser");
}

QString TMainForm::recoveryFolder() const
{
    return UserDir + QStringLiteral("/Recovery");
}

void TMainForm::closeEvent(QCloseEvent *event)
{
    if (endedWithoutQuestions_) {
        event->accept();
        return;
    }
    if (std::exchange(closedForSession_, false) && documents_->documents().isEmpty()
        && workplace_->root()->childCount() == 0) {
        event->accept();
        return;
    }
    if (FormClose())
        event->accept();
    else
        event->ignore();
}

bool TMainForm::FormClose()
{
    macros_->OnExitApplication();
    writeWindowSettings();
    if (optionsController_)
        optionsController_->saveAtClose();
    Closing = true;
    // Either stops at the document the user keeps (Cancel) or whose save
    // fails, or at a project whose file cannot be written; the main window
    // then stays.
    if (documents_->closeAll() != CloseOutcome::Closed || !workplace_->closeProjectsAtExit()) {
        abandonClose();
        return false;
    }
    return true;
}

void TMainForm::abandonClose()
{
    Closing = false;
    documents_->releaseClosedWindows();
}

void TMainForm::commitData(SessionEnd &session)
{
    // Nothing may be asked without the session manager's leave: the
    // settings are written, the unsaved texts stay in their recovery files
    // for the next start, and the quit that follows asks nothing.
    if (!session.allowsInteraction()) {
        writeWindowSettings();
        if (optionsController_)
            optionsController_->saveAtClose();
        recovery_->keepAll();
        endedWithoutQuestions_ = true;
        return;
    }
    const bool closed = FormClose();
    session.release();
    if (!closed) {
        session.cancel();
        return;
    }
    // Another program may still cancel the shutdown: the main window stays
    // usable, with nothing open.
    Closing = false;
    documents_->releaseClosedWindows();
    closedForSession_ = true;
}

void TMainForm::writeWindowSettings()
{
    if (toolbars_)
        toolbars_->saveLayout();

    // The whole window state goes to the store in one operation.
    SettingsBatch settings;
    settings.write(Settings::LastDir, LastDir);
    const bool maximized = isMaximized();
    if (!maximized) {
        settings.write(Settings::Left, x());
        settings.write(Settings::Top, y());
        settings.write(Settings::Width, width());
        settings.write(Settings::Height, height());
    }
    settings.write(Settings::Maximized, maximized);
    outputPane_->writeHeight(settings);
    workplacePane_->writeWidth(settings);
    if (toolbars_)
        toolbars_->writeSettings(settings);
    pdf_->writeSettings(settings);

    recentFiles_.write(settings);

    // Saved and changed projects first, so that their documents join them
    // when reopened; then the documents, main documents before the chapters
    // opened from their outlines, the active one last.
    QStringList documents;
    const QList<TMyForm *> windows = documents_->documents();
    for (auto it = windows.crbegin(); it != windows.crend(); ++it)
        if (!(*it)->MyFilename().contains(QLatin1String("NONAME")))
            documents.append((*it)->MyFilename());
    settings.write(Settings::OpenFile,
        workplace_->projectsToReopen()
            + ReopenOrder(documents, [this](const QString &path) { return MainFileOf(path); }));

    settings.write(Settings::btnWordWrap, wordWrap());
    settings.write(Settings::AutoSpell, action(ActionIds::EditAutoSpell)->isChecked());
    settings.write(Settings::ShowStructure, action(ActionIds::ShowStructure)->isChecked());
    settings.write(Settings::AutoHideStructure, action(ActionIds::AutoHideStructure)->isChecked());
    if (tipDialog_)
        tipDialog_->writeSettings(settings);
    SettingsStore().write(settings);
}

bool TMainForm::closeForErrorReport()
{
    // A later start must not hand its command line to this ending instance.
    const bool listening = instanceServer_ != nullptr;
    delete instanceServer_;
    instanceServer_ = nullptr;
    Closing = true;
    // The user's Cancel still lets the program end, as designed; a failed
    // save keeps it running with that document open.
    if (documents_->closeAll() != CloseOutcome::SaveFailed)
        return true;
    abandonClose();
    if (listening)
        listenForHandOver();
    return false;
}

void TMainForm::listenForHandOver()
{
    if (instanceServer_)
        return;
    instanceServer_ = new InstanceServer([this](const QString &text) { return takeHandOver(text); }, this);
    if (!instanceServer_->listen())
        LogError(QStringLiteral("No private folder for the instance socket; later starts cannot hand over."));
}

bool TMainForm::takeHandOver(const QString &text)
{
    if (!ForwardedCommandLine::titleTakesHandOver(windowTitle()))
        return false;
    // The second start is answered at once; what the request asks for
    // (which may ask the user) follows.
    QMetaObject::invokeMethod(
        this,
        [this, text] {
            if (isMinimized())
                showNormal();
            raise();
            activateWindow();
            InverseSearch(text);
        },
        Qt::QueuedConnection);
    return true;
}

void TMainForm::InverseSearch(const QString &text)
{
    using ForwardedCommandLine::Step;
    LogStep(QStringLiteral("Inverse Search Start"));
    show();
    LogStep(QStringLiteral("  Message: ") + text);
    const ForwardedCommandLine::Request request
        = ForwardedCommandLine::withCleanPaths(ForwardedCommandLine::parse(text));
    if (request.recognised) {
        for (const Step &step : request.steps) {
            switch (step.kind) {
            case Step::SetFile:
                LogStep(QStringLiteral("  -f = ") + step.text);
                break;
            case Step::SetLine:
                LogStep(QStringLiteral("  -l = ") + QString::number(step.line));
                break;
            case Step::OpenFile:
                CreateMDIChild(step.text);
                LogStep(QStringLiteral("  Open File = ") + step.text);
                break;
            }
        }
        if (!request.file.isEmpty()) {
            if (TMyForm *window = documents_->FindDocument(request.file)) {
                documents_->CreateMDIChild(window->MyFilename());
                LogStep(QStringLiteral("  Switching Tab ") + QString::number(window->tabIndex()));
            } else {
                LogStep(QStringLiteral("  Opening File ") + request.file);
                CreateMDIChild(request.file);
            }
        }
        if (request.line >= 0 && documents_->activeDocument()) {
            activateWindow();
            documents_->goToLine(request.line);
        }
    }
    LogStep(QStringLiteral("Inverse Search end"));
}

QWidget *TMainForm::CreateMDIChild(const QString &path)
{
    return documents_->CreateMDIChild(path);
}

Iactivex_shell_extension *TMainForm::scriptApi() const
{
    return scriptApi_->api();
}

QObject *TMainForm::oEditWindow() const
{
    return scriptApi_ ? Macros::EditorObject::of(scriptApi_->activeTeXEditor()) : nullptr;
}

QMdiSubWindow *TMainForm::FindDocument(const QString &path) const
{
    return documents_->FindDocument(path);
}

bool TMainForm::wordWrap() const
{
    return action(ActionIds::EditWordWrap)->isChecked();
}

QAction *TMainForm::action(const char *id) const
{
    return commands_ ? commands_->action(id) : nullptr;
}

void TMainForm::dragEnterEvent(QDragEnterEvent *event)
{
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void TMainForm::dropEvent(QDropEvent *event)
{
    const QList<QUrl> urls = event->mimeData()->urls();
    for (const QUrl &url : urls) {
        if (!url.isLocalFile())
            continue;
        RegisterFile(url.toLocalFile());
        CreateMDIChild(url.toLocalFile());
    }
    event->acceptProposedAction();
}

void TMainForm::UpdateTitle()
{
    TMyForm *active = documents_->activeDocument();
    if (active && active->isMaximized() && !active->MyFilename().isEmpty())
        setWindowTitle(applicationTitle + QStringLiteral(" - [") + active->windowTitle() + QLatin1Char(']'));
    else
        setWindowTitle(applicationTitle);
}
