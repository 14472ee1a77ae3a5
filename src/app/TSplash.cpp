#include "app/TSplash.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QLabel>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

namespace {

QPixmap splashPicture()
{
    QPixmap picture(420, 150);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient gradient(0, 0, 420, 150);
    gradient.setColorAt(0, QColor(0x1f, 0x3a, 0x68));
    gradient.setColorAt(1, QColor(0x3d, 0x7c, 0xc9));
    p.fillRect(picture.rect(), gradient);
    p.setPen(Qt::white);
    QFont title(QStringLiteral("Serif"), 34, QFont::Bold);
    p.setFont(title);
    p.drawText(QRect(24, 20, 380, 60), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Tavrel XP"));
    QFont tagline(QStringLiteral("Sans"), 11);
    p.setFont(tagline);
    p.drawText(QRect(26, 84, 380, 24), Qt::AlignLeft | Qt::AlignVCenter,
        TSplash::tr("The editor and shell for TeX and LaTeX"));
    p.setPen(QPen(QColor(255, 255, 255, 90), 2));
    p.drawText(QRect(180, 110, 226, 30), Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("\\begin{document}"));
    return picture;
}

} // namespace

TSplash::TSplash(const QString &homePage, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("Splash"));
    setWindowTitle(tr("About Tavrel XP"));

    auto *picture = new QLabel(this);
    picture->setPixmap(splashPicture());

    auto *version = new QLabel(tr("Version %1").arg(QCoreApplication::applicationVersion()), this);
    version->setObjectName(QStringLiteral("labelVersion"));

    auto *link = new QLabel(tr("<a href=\"%1\">Tavrel XP documentation</a>").arg(homePage.toHtmlEscaped()), this);
    link->setObjectName(QStringLiteral("labelHomePage"));
    link->setCursor(Qt::PointingHandCursor);
    connect(link, &QLabel::linkActivated, this, [](const QString &target) {
        QDesktopServices::openUrl(QUrl::fromUserInput(target));
    });

    progress_ = new QProgressBar(this);
    progress_->setObjectName(QStringLiteral("ProgressBar"));
    progress_->setTextVisible(false);
    progress_->setMaximumHeight(10);

    okButton_ = new QPushButton(tr("OK"), this);
    okButton_->setObjectName(QStringLiteral("OKButton"));
    okButton_->setVisible(false);
    connect(okButton_, &QPushButton::clicked, this, &QDialog::accept);

    auto *row = new QHBoxLayout;
    row->setContentsMargins(8, 4, 8, 0);
    row->addWidget(version);
    row->addStretch();
    row->addWidget(link);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 8);
    layout->addWidget(picture);
    layout->addLayout(row);
    layout->addWidget(progress_);
    layout->addWidget(okButton_, 0, Qt::AlignHCenter);
    setStyleSheet(QStringLiteral("TSplash { border: 1px solid #1f3a68; background: white; }"));
}

void TSplash::step()
{
    progress_->setValue(progress_->value() + 1);
}

void TSplash::becomeAboutBox()
{
    progress_->setVisible(false);
    okButton_->setVisible(true);
    setModal(true);
}

void TSplash::mousePressEvent(QMouseEvent *event)
{
    dragOffset_ = event->globalPosition().toPoint() - frameGeometry().topLeft();
    QDialog::mousePressEvent(event);
}

void TSplash::mouseMoveEvent(QMouseEvent *event)
{
    if (event->buttons() & Qt::LeftButton)
        move(event->globalPosition().toPoint() - dragOffset_);
    QDialog::mouseMoveEvent(event);
}
