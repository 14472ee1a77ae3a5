#include "app/WorkplacePane.h"

#include "base/Settings.h"
#include "base/SettingsStore.h"
#include "workplace/WorkplaceTreeView.h"

#include <QCursor>
#include <QEvent>
#include <QLabel>
#include <QSplitter>
#include <QTimer>
#include <QVBoxLayout>

WorkplacePane::WorkplacePane(QSplitter *splitter, QWidget *overlayHost)
    : QWidget(nullptr), splitter_(splitter), overlayHost_(overlayHost)
{
    setObjectName(QStringLiteral("CoolBar2"));
    auto *header = new QLabel(tr("Project Manager"), this);
    header->setObjectName(QStringLiteral("panelProject"));
    header->setStyleSheet(QStringLiteral("QLabel { background: palette(dark); color: palette(bright-text);"
                                         " padding: 3px; font-weight: bold; }"));
    tree_ = new WorkplaceTreeView(this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(header);
    layout->addWidget(tree_, 1);
    setMinimumWidth(0);

    TimerStatusPanel = new QTimer(this);
    TimerStatusPanel->setObjectName(QStringLiteral("TimerStatusPanel"));
    TimerStatusPanel->setInterval(500);
    connect(TimerStatusPanel, &QTimer::timeout, this, &WorkplacePane::timerTick);

    for (QWidget *w : { static_cast<QWidget *>(this), static_cast<QWidget *>(header),
             static_cast<QWidget *>(tree_), tree_->viewport() })
        w->installEventFilter(this);
    setMouseTracking(true);
    tree_->setMouseTracking(true);
    tree_->viewport()->setMouseTracking(true);

    connect(splitter_, &QSplitter::splitterMoved, this, [this] {
        if (autoHide_)
            return;
        const int width = clientWidth();
        if (width > 0)
            rememberedWidth_ = width;
        Q_EMIT shownChanged(width > 0);
    });
}

int WorkplacePane::clientWidth() const
{
    if (autoHide_ || !isVisible())
        return isVisible() ? width() : 0;
    return splitter_->sizes().value(splitter_->indexOf(const_cast<WorkplacePane *>(this)));
}

void WorkplacePane::setShown(bool shown)
{
    if (autoHide_) {
        setVisible(shown);
        return;
    }
    QList<int> sizes = splitter_->sizes();
    const int index = splitter_->indexOf(this);
    if (index < 0)
        return;
    const int total = sizes.value(0) + sizes.value(1);
    if (shown) {
        setVisible(true);
        sizes[index] = rememberedWidth_;
    } else {
        if (clientWidth() > 0)
            rememberedWidth_ = clientWidth();
        sizes[index] = 0;
    }
    sizes[1 - index] = qMax(0, total - sizes[index]);
    splitter_->setSizes(sizes);
}

void WorkplacePane::setAutoHide(bool on)
{
    if (on == autoHide_)
        return;
    autoHide_ = on;
    poppedOut_ = false;
    TimerStatusPanel->stop();
    if (on) {
        if (clientWidth() > 0)
            rememberedWidth_ = clientWidth();
        // Out of the splitter: it floats over the document area.
        setParent(overlayHost_);
        resize(rememberedWidth_, height());
        show();
        raise();
        park();
    } else {
        splitter_->insertWidget(0, this);
        show();
        setShown(true);
    }
}

void WorkplacePane::placeOverlay(int left)
{
    const QPoint top = splitter_->mapTo(overlayHost_, QPoint(0, 0));
    setGeometry(left, top.y(), rememberedWidth_, splitter_->height());
    raise();
}

void WorkplacePane::park(int visible)
{
    if (!autoHide_)
        return;
    poppedOut_ = false;
    TimerStatusPanel->stop();
    placeOverlay(visible - rememberedWidth_);
}

void WorkplacePane::popOut()
{
    if (poppedOut_ || !autoHide_ || x() >= 0)
        return;
    poppedOut_ = true;
    placeOverlay(0);
    TimerStatusPanel->start();
}

void WorkplacePane::timerTick()
{
    if (!poppedOut_)
        return;
    const QPoint p = mapFromGlobal(QCursor::pos());
    if (p.x() < 0 || p.x() > width() || p.y() < 0 || p.y() > height())
        park();
}

bool WorkplacePane::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseMove || event->type() == QEvent::Enter)
        popOut();
    return QWidget::eventFilter(watched, event);
}

void WorkplacePane::readWidth(const SettingsValues &settings)
{
    rememberedWidth_ = settings.read(Settings::ProjectPaneWidth);
}

void WorkplacePane::writeWidth(SettingsBatch &settings) const
{
    settings.write(Settings::ProjectPaneWidth,
        autoHide() || clientWidth() == 0 ? rememberedWidth() : clientWidth());
}
