#include "pdf/PdfPane.h"

#include "pdf/PdfFind.h"
#include "pdf/PdfOutline.h"
#include "pdf/PdfView.h"

#include <QAction>
#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QLabel>
#include <QPdfDocument>
#include <QSpinBox>
#include <QSplitter>
#include <QStackedWidget>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

namespace {
// A run writes the PDF in several steps; the reading waits for them to settle.
constexpr int settleMs = 200;
// How long a file still being written is waited for (tries of settleMs).
constexpr int maxRetries = 150;
} // namespace

PdfPane::PdfPane(QWidget *parent)
    : QWidget(parent), document_(new QPdfDocument(this)), view_(new PdfView(this)), message_(new QLabel(this)),
      stack_(new QStackedWidget(this)), pageBox_(new QSpinBox(this)), pageCount_(new QLabel(this)),
      watcher_(new QFileSystemWatcher(this)), reloadTimer_(new QTimer(this))
{
    setObjectName(QStringLiteral("PdfPane"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto *bar = new QToolBar(this);
    bar->setObjectName(QStringLiteral("PdfToolbar"));
    bar->setIconSize(QSize(16, 16));
    // The keys work while the pane has the focus; elsewhere they are the
    // editor's.
    auto add = [this, bar](const char *name, const QString &text, const QString &hint,
                   const QList<QKeySequence> &keys, auto handler) {
        QAction *action = bar->addAction(text);
        action->setObjectName(QLatin1String(name));
        action->setShortcuts(keys);
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        addAction(action); // the pane, not only its toolbar, has the keys
        action->setToolTip(keys.isEmpty() ? hint
                                          : tr("%1 (%2)").arg(hint, keys.first().toString(QKeySequence::NativeText)));
        connect(action, &QAction::triggered, this, handler);
        return action;
    };
    add("pdfPreviousPage", tr("<"), tr("Previous page"), { QKeySequence(Qt::CTRL | Qt::Key_PageUp) },
        [this] { view_->goToPage(view_->currentPage() - 1); });
    pageBox_->setObjectName(QStringLiteral("pdfPage"));
    pageBox_->setRange(0, 0);
    pageBox_->setKeyboardTracking(false);
    bar->addWidget(pageBox_);
    bar->addWidget(pageCount_);
    add("pdfNextPage", tr(">"), tr("Next page"), { QKeySequence(Qt::CTRL | Qt::Key_PageDown) },
        [this] { view_->goToPage(view_->currentPage() + 1); });
    bar->addSeparator();
    add("pdfZoomOut", tr("-"), tr("Zoom out"), { QKeySequence(Qt::CTRL | Qt::Key_Minus) }, [this] { view_->zoomOut(); });
    add("pdfZoomIn", tr("+"), tr("Zoom in"),
        { QKeySequence(Qt::CTRL | Qt::Key_Plus), QKeySequence(Qt::CTRL | Qt::Key_Equal) }, [this] { view_->zoomIn(); });
    add("pdfFitWidth", tr("Width"), tr("Fit the page width"), { QKeySequence(Qt::CTRL | Qt::Key_0) },
        [this] { view_->setZoomMode(PdfView::Zoom::FitWidth); });
    add("pdfFitPage", tr("Page"), tr("Fit the whole page"), { QKeySequence(Qt::CTRL | Qt::Key_9) },
        [this] { view_->setZoomMode(PdfView::Zoom::FitPage); });
    bar->addSeparator();
    find_ = new PdfFind(document_, bar);
    bar->addWidget(find_);
    layout->addWidget(bar);
    connect(find_, &PdfFind::pageWanted, this, [this](int *page) { *page = view_->currentPage(); });
    connect(find_, &PdfFind::resultChosen, view_, &PdfView::showPlace);
    connect(find_, &PdfFind::statusText, this, &PdfPane::statusText);

    message_->setObjectName(QStringLiteral("pdfMessage"));
    message_->setAlignment(Qt::AlignCenter);
    message_->setWordWrap(true);
    message_->setMargin(12);
    message_->setTextFormat(Qt::PlainText);
    stack_->addWidget(message_);
    stack_->addWidget(view_);
    outline_ = new PdfOutline(document_, this);
    outline_->hide();
    auto *split = new QSplitter(Qt::Horizontal, this);
    split->addWidget(outline_);
    split->addWidget(stack_);
    split->setStretchFactor(1, 1);
    split->setSizes({ 150, 400 });
    layout->addWidget(split, 1);
    connect(outline_, &PdfOutline::placeChosen, this, [this](int page, double y) {
        view_->setPlace({ page, qMax(0.0, y - 20) });
    });
    view_->setDocument(document_);
    setFocusProxy(view_); // the keys that scroll and turn pages are the view's
    showMessage(tr("No PDF yet. Run PDFLaTeX on a document to see its PDF here."));

    connect(pageBox_, &QSpinBox::valueChanged, this, [this](int page) {
        if (page - 1 != view_->currentPage())
            view_->goToPage(page - 1);
    });
    connect(view_, &PdfView::currentPageChanged, this, &PdfPane::updatePageControls);
    connect(view_, &PdfView::ctrlClicked, this, &PdfPane::inverse);
    connect(&reading_, &QFutureWatcherBase::finished, this, &PdfPane::syncTeXRead);

    reloadTimer_->setSingleShot(true);
    reloadTimer_->setInterval(settleMs);
    connect(reloadTimer_, &QTimer::timeout, this, &PdfPane::load);
    auto changed = [this] { reloadTimer_->start(); };
    connect(watcher_, &QFileSystemWatcher::fileChanged, this, changed);
    connect(watcher_, &QFileSystemWatcher::directoryChanged, this, [this, changed] {
        // Written anew under a new name and renamed, or made for the first
        // time: only a change of the file itself counts.
        const QFileInfo info(path_);
        if (!info.exists() || info.size() != read_.size || info.lastModified() != read_.modified)
            changed();
    });
}

PdfPane::~PdfPane()
{
    // The renderer's thread must not find the document gone.
    view_->setDocument(nullptr);
    // A reading still going needs nothing of the pane; its answer is dropped.
    reading_.disconnect(this);
}

QString PdfPane::message() const
{
    return stack_->currentWidget() == message_ ? message_->text() : QString();
}

void PdfPane::showFile(const QString &pdfPath)
{
    const QString path = QDir::cleanPath(QFileInfo(pdfPath).absoluteFilePath());
    if (path != path_) {
        path_ = path;
        showing_ = false;
        read_ = PdfFile();
        view_->setZoomMode(PdfView::Zoom::FitWidth);
    }
    retries_ = 0;
    watch();
    load();
}

void PdfPane::reload()
{
    retries_ = 0;
    load();
}

void PdfPane::watch()
{
    if (!watcher_->files().isEmpty())
        watcher_->removePaths(watcher_->files());
    if (!watcher_->directories().isEmpty())
        watcher_->removePaths(watcher_->directories());
    if (path_.isEmpty())
        return;
    watcher_->addPath(QFileInfo(path_).absolutePath());
    if (QFileInfo::exists(path_))
        watcher_->addPath(path_);
}

void PdfPane::load()
{
    reloadTimer_->stop();
    if (path_.isEmpty())
        return;
    const QString name = QDir::toNativeSeparators(path_);
    PdfFile file = PdfFile::read(path_);
    if (file.state == PdfFile::State::Read && showing_ && file.size == read_.size && file.modified == read_.modified
        && file.bytes == read_.bytes)
        return; // nothing new
    // A watch is lost when the file is replaced; it is set again here.
    if (!watcher_->files().contains(path_) && QFileInfo::exists(path_))
        watcher_->addPath(path_);

    switch (file.state) {
    case PdfFile::State::Missing:
        showing_ = false;
        showMessage(tr("There is no PDF file \"%1\" yet. Run PDFLaTeX to make it.").arg(name));
        return;
    case PdfFile::State::Changed:
    case PdfFile::State::Incomplete:
        // The pages shown stay until the new file is complete.
        if (++retries_ <= maxRetries)
            reloadTimer_->start();
        if (!showing_)
            showMessage(tr("The PDF file \"%1\" is still being written; it shows when it is complete.").arg(name));
        return;
    case PdfFile::State::Read:
        break;
    }
    retries_ = 0;

    const PdfView::Place place = view_->place();
    const bool keepPlace = showing_;
    auto buffer = std::make_unique<QBuffer>();
    buffer->setData(file.bytes);
    buffer->open(QIODevice::ReadOnly);
    document_->load(buffer.get());
    buffer_ = std::move(buffer);
    read_ = std::move(file);
    syncTeX_.reset();
    if (document_->status() != QPdfDocument::Status::Ready || document_->pageCount() == 0) {
        document_->close();
        view_->documentReloaded();
        showing_ = false;
        outline_->documentReloaded();
        outline_->hide();
        showMessage(tr("The PDF file \"%1\" cannot be shown: it is damaged or not a PDF file.").arg(name));
        return;
    }
    view_->documentReloaded();
    outline_->documentReloaded();
    outline_->setVisible(!outline_->isEmpty());
    find_->documentReloaded();
    if (keepPlace)
        view_->setPlace(place);
    showing_ = true;
    stack_->setCurrentWidget(view_);
    updatePageControls();
    readSyncTeX();
}

void PdfPane::readSyncTeX()
{
    // A reading of older data still going is left to end; only the newest
    // one's answer is taken.
    const QString path = path_;
    reading_.setFuture(QtConcurrent::run([path] {
        auto index = std::make_shared<SyncTeXIndex>();
        index->open(path);
        return index;
    }));
}

bool PdfPane::takeReading()
{
    if (reading_.isCanceled() || !reading_.future().isResultReadyAt(0))
        return false;
    syncTeX_ = reading_.result();
    reading_.setFuture({});
    return true;
}

void PdfPane::syncTeXRead()
{
    if (!takeReading())
        return;
    if (const std::optional<Forward> asked = std::exchange(pendingForward_, std::nullopt))
        showSource(asked->file, asked->line, asked->column);
    if (const std::optional<Inverse> asked = std::exchange(pendingInverse_, std::nullopt))
        inverse(asked->page, asked->point);
}

void PdfPane::showMessage(const QString &text)
{
    message_->setText(text);
    stack_->setCurrentWidget(message_);
    updatePageControls();
}

void PdfPane::updatePageControls()
{
    const int count = showing_ ? document_->pageCount() : 0;
    const QSignalBlocker block(pageBox_);
    pageBox_->setRange(count ? 1 : 0, count);
    pageBox_->setValue(count ? view_->currentPage() + 1 : 0);
    pageCount_->setText(tr(" of %1 ").arg(count));
}

bool PdfPane::syncTeXReady()
{
    if (!showing_) {
        Q_EMIT statusText(tr("No PDF to search in."));
        return true;
    }
    if (reading_.isRunning())
        return false;
    // Read, and the news of it still on its way.
    takeReading();
    if (!syncTeX_ || !syncTeX_->isCurrent()) {
        // A run wrote them anew since: read them again, as after a reload.
        syncTeX_.reset();
        readSyncTeX();
        return false;
    }
    if (!syncTeX_->isOpen())
        Q_EMIT statusText(tr("No SyncTeX data beside the PDF: run LaTeX with -synctex=1."));
    return true;
}

SyncTeXIndex *PdfPane::syncTeX() const
{
    return showing_ && syncTeX_ && syncTeX_->isOpen() ? syncTeX_.get() : nullptr;
}

bool PdfPane::showSource(const QString &sourceFile, int line, int column)
{
    if (!syncTeXReady()) {
        pendingForward_ = Forward { sourceFile, line, column };
        return true;
    }
    SyncTeXIndex *index = syncTeX();
    if (!index)
        return false;
    const SyncTeXIndex::Place place = index->forward(sourceFile, line, column);
    if (place.page < 0 || place.page >= document_->pageCount()) {
        Q_EMIT statusText(tr("Line %1 of %2 has no place in the PDF.").arg(line).arg(QFileInfo(sourceFile).fileName()));
        return false;
    }
    view_->showPlace(place.page, place.boxes);
    return true;
}

void PdfPane::inverse(int page, QPointF point)
{
    if (!syncTeXReady()) {
        pendingInverse_ = Inverse { page, point };
        return;
    }
    if (SyncTeXIndex *index = syncTeX()) {
        const SyncTeXIndex::Source source = index->inverse(page, point);
        if (source.line > 0)
            Q_EMIT sourceRequested(source.file, source.line);
    }
}
