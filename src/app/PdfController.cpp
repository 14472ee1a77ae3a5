#include "app/PdfController.h"

#include "app/ForwardedCommandLine.h"
#include "app/TMainForm.h"
#include "app/ToolRunController.h"
#include "base/ActionIds.h"
#include "base/Settings.h"
#include "base/SettingsStore.h"
#include "editor/DocumentManager.h"
#include "editor/EditorAdapter.h"
#include "editor/TMDIChild.h"
#include "pdf/PdfPane.h"
#include "runner/ProgramRun.h"

#include <QAbstractScrollArea>
#include <QAction>
#include <QDir>
#include <QDockWidget>
#include <QFileInfo>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QStyle>

namespace {
// The PDF of a TeX file: beside it, under its name.
QString pdfBeside(const QString &texFile)
{
    const QFileInfo info(texFile);
    return QDir::cleanPath(info.absolutePath() + QLatin1Char('/') + info.completeBaseName() + QStringLiteral(".pdf"));
}
} // namespace

PdfController::PdfController(TMainForm *form)
    : QObject(form), form_(form), dock_(new QDockWidget(tr("PDF"), form)), tab_(new QMdiSubWindow),
      pane_(new PdfPane(dock_))
{
    // The name lets the window's saved layout keep the pane's place.
    dock_->setObjectName(QStringLiteral("PdfDock"));
    dock_->setWidget(pane_);
    form->addDockWidget(Qt::RightDockWidgetArea, dock_);
    dock_->hide();
    tab_->setObjectName(QStringLiteral("PdfTab"));
    tab_->setWindowTitle(tr("PDF"));
    // A closed tab keeps its pane (and the PDF read) for the next time.
    tab_->setAttribute(Qt::WA_DeleteOnClose, false);
    tab_->installEventFilter(this);

    QAction *viewPdf = form->action(ActionIds::ViewPdf);
    connect(viewPdf, &QAction::triggered, this, &PdfController::setVisible);
    connect(dock_->toggleViewAction(), &QAction::toggled, this, [this](bool shown) {
        if (!inTab_)
            shownChanged(shown);
    });
    connect(form->action(ActionIds::ViewPdfInTab), &QAction::triggered, this, &PdfController::setInTab);
    connect(form->action(ActionIds::ViewPdfSource), &QAction::triggered, this, [this] { showCaret(); });

    connect(pane_, &PdfPane::statusText, form, &TMainForm::ShowStatusText);
    // The same way in as an outside viewer's inverse search.
    connect(pane_, &PdfPane::sourceRequested, form, [form](const QString &file, int line) {
        form->InverseSearch(ForwardedCommandLine::build(
            { QStringLiteral("-f"), QDir::toNativeSeparators(file), QStringLiteral("-l"), QString::number(line) }));
    });
    connect(form->documents(), &DocumentManager::textWindowCreated, this, &PdfController::watchEditor);
    // The pane the saved window layout brings back shows the PDF of the
    // first document that has one.
    connect(form->documents(), &DocumentManager::activeDocumentChanged, this, [this] {
        auto *active = qobject_cast<TMDIChild *>(form_->documents()->activeDocument());
        if (!isShown() || !pane_->file().isEmpty() || !active || active->MyFilename().isEmpty())
            return;
        const QString pdf = pdfOf(active->MyFilename());
        if (QFileInfo::exists(pdf))
            pane_->showFile(pdf);
    });
}

PdfController::~PdfController()
{
    // In the document area the tab is the area's; out of it, ours.
    if (tab_ && !tab_->parent())
        delete tab_;
}

void PdfController::readSettings(const SettingsValues &settings)
{
    setInTab(settings.read(Settings::PdfInTab));
}

void PdfController::writeSettings(SettingsBatch &settings) const
{
    settings.write(Settings::PdfInTab, inTab_);
}

QIcon PdfController::tabIcon() const
{
    const QIcon icon = form_->tools()->internalViewerIcon();
    return icon.isNull() ? form_->style()->standardIcon(QStyle::SP_FileIcon) : icon;
}

bool PdfController::isShown() const
{
    return inTab_ ? form_->documents()->hasViewWindow(tab_) : !dock_->isHidden();
}

void PdfController::shownChanged(bool shown)
{
    form_->action(ActionIds::ViewPdf)->setChecked(shown);
    // Closed by the user, the pane stays closed after runs until asked for.
    closedByUser_ = !shown;
}

void PdfController::setInTab(bool inTab)
{
    form_->action(ActionIds::ViewPdfInTab)->setChecked(inTab);
    if (inTab == inTab_)
        return;
    const bool shown = isShown();
    if (inTab) {
        inTab_ = true;
        dock_->hide();
        tab_->setWidget(pane_);
    } else {
        form_->documents()->removeViewWindow(tab_);
        tab_->setWidget(nullptr);
        dock_->setWidget(pane_);
        inTab_ = false;
    }
    if (shown)
        setVisible(true);
}

void PdfController::setVisible(bool visible)
{
    if (inTab_) {
        if (visible)
            form_->documents()->addViewWindow(
                tab_, tabIcon(), pane_->file().isEmpty() ? tr("PDF") : QFileInfo(pane_->file()).fileName());
        else
            form_->documents()->removeViewWindow(tab_);
        shownChanged(visible);
        return;
    }
    if (visible == !dock_->isHidden())
        return;
    dock_->setVisible(visible);
    if (visible && !dock_->isFloating()) {
        // Half the window's width at first; the user's width after that.
        if (!sized_) {
            sized_ = true;
            form_->resizeDocks({ dock_ }, { form_->width() * 45 / 100 }, Qt::Horizontal);
        }
    }
}

void PdfController::view(const QString &pdfPath)
{
    // Asked before a tab of the PDF takes the front.
    auto *active = qobject_cast<TMDIChild *>(form_->documents()->activeDocument());
    pane_->showFile(pdfPath);
    setVisible(true);
    if (active && pdfOf(active->MyFilename()) == pane_->file())
        showCaret(true);
}

void PdfController::runFinished(const QString &target, const RunOutcome &outcome)
{
    if (!outcome.process.console || !outcome.process.started || target.isEmpty())
        return;
    const QString pdf = pdfBeside(target);
    const QFileInfo info(pdf);
    // File times may be coarser than the clock: a second's grace.
    if (!info.exists() || info.lastModified() < outcome.started.addSecs(-1))
        return; // not this run's output (BibTeX, MakeIndex, a DVI run)
    if (outcome.process.exitCode == 0 && outcome.process.exitStatus == QProcess::NormalExit) {
        pane_->showFile(pdf);
        if (!closedByUser_)
            setVisible(true);
    } else if (pane_->file() == pdf) {
        pane_->reload();
    }
}

QString PdfController::pdfOf(const QString &source) const
{
    const QString main = form_->MainFileOf(source);
    if (!main.isEmpty())
        return pdfBeside(main);
    // A chapter outside a project has no PDF of its own: the one shown,
    // which SyncTeX knows it from if it is a source of it.
    const QString own = pdfBeside(source);
    if (!QFileInfo::exists(own) && !pane_->file().isEmpty())
        return pane_->file();
    return own;
}

bool PdfController::showCaret(bool quiet)
{
    auto *active = qobject_cast<TMDIChild *>(form_->documents()->activeDocument());
    if (!active || active->MyFilename().isEmpty())
        return false;
    const QString pdf = pdfOf(active->MyFilename());
    if (pane_->file() != pdf || !pane_->message().isEmpty())
        pane_->showFile(pdf);
    if (!pane_->message().isEmpty()) {
        if (!quiet)
            setVisible(true);
        return false;
    }
    setVisible(true);
    EditorAdapter *editor = active->MainEdit;
    const bool found = pane_->showSource(active->MyFilename(), editor->caretRow());
    return found;
}

void PdfController::watchEditor(TMDIChild *window)
{
    // The clicks reach the text's viewport, not the control around it.
    QWidget *text = window->MainEdit->textArea();
    if (auto *area = qobject_cast<QAbstractScrollArea *>(text))
        text = area->viewport();
    text->installEventFilter(this);
}

bool PdfController::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == tab_ && event->type() == QEvent::Close) {
        // The tab's close button: out of the area, kept for the next time.
        QMetaObject::invokeMethod(
            this, [this] { setVisible(false); }, Qt::QueuedConnection);
        return QObject::eventFilter(watched, event);
    }
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        const bool ctrlClick = mouse->button() == Qt::LeftButton && mouse->modifiers() == Qt::ControlModifier;
        if (event->type() == QEvent::MouseButtonPress) {
            pressedIn_ = ctrlClick ? watched : nullptr;
        } else if (ctrlClick && pressedIn_ == watched) {
            // Only a click that began here: a Ctrl+click in the PDF that
            // brought this text to the front ends with its release here.
            pressedIn_ = nullptr;
            // The editor puts the caret where the click hit after this filter.
            QMetaObject::invokeMethod(
                this, [this] { showCaret(); }, Qt::QueuedConnection);
        }
    }
    return QObject::eventFilter(watched, event);
}
