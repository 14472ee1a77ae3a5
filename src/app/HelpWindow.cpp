/*
 * A top-level help window that shows local HTML in a QTextBrowser, with Back and Forward buttons
 * that follow the browser's history. The browser's automatic link following is turned off, so
 * every clicked link goes through follow(). follow() keeps local and relative links in the browser
 * and hands any other link to the desktop. The window title follows the title of the loaded
 * document. showFile() loads a file and brings the window to the front.
 */
#include "app/HelpWindow.h"

#include <QDesktopServices>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

// The Qt::Window flag makes this a separate top-level window even though it has a parent.
HelpWindow::HelpWindow(QWidget *parent) : QWidget(parent, Qt::Window), browser_(new QTextBrowser(this))
{
    setObjectName(QStringLiteral("HelpWindow"));
    setWindowTitle(tr("Tavrel Help"));
    browser_->setObjectName(QStringLiteral("HelpBrowser"));
    // With automatic link following off, anchorClicked is the only way a click changes the page,
    // so follow() decides every link.
    browser_->setOpenLinks(false);
    connect(browser_, &QTextBrowser::anchorClicked, this, &HelpWindow::follow);
    connect(browser_, &QTextBrowser::sourceChanged, this, [this] {
        const QString title = browser_->documentTitle();
        setWindowTitle(title.isEmpty() ? tr("Tavrel Help") : title);
    });

    auto *back = new QPushButton(tr("&Back"), this);
    auto *forward = new QPushButton(tr("&Forward"), this);
    // Both buttons start disabled. The browser's backwardAvailable and forwardAvailable signals
    // enable them as the history grows.
    back->setEnabled(false);
    forward->setEnabled(false);
    connect(back, &QPushButton::clicked, browser_, &QTextBrowser::backward);
    connect(forward, &QPushButton::clicked, browser_, &QTextBrowser::forward);
    connect(browser_, &QTextBrowser::backwardAvailable, back, &QWidget::setEnabled);
    connect(browser_, &QTextBrowser::forwardAvailable, forward, &QWidget::setEnabled);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(back);
    buttons->addWidget(forward);
    buttons->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(browser_);
    resize(800, 640);
}

void HelpWindow::showFile(const QString &path, const QString &fragment)
{
    QUrl url = QUrl::fromLocalFile(path);
    // With a fragment set, setSource also scrolls to that anchor, for example
    // "index-_005csection".
    if (!fragment.isEmpty())
        url.setFragment(fragment);
    browser_->setSource(url);
    show();
    raise();
    activateWindow();
}

void HelpWindow::follow(const QUrl &url)
{
    // The manuals' own pages and anchors are read here; the rest of the
    // web is the browser's.
    if (url.isLocalFile() || url.isRelative())
        browser_->setSource(browser_->source().resolved(url));
    else
        QDesktopServices::openUrl(url);
}
