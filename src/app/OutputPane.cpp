#include "app/OutputPane.h"

#include "base/Settings.h"
#include "base/SettingsStore.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QTabBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

QStringList OutputPane::tabCaptions()
{
    return { tr("Shell"), tr("Log"),
        tr("Errors"), tr("Warnings"),
        tr("Ref. Errors"), tr("Missing Files"),
        tr("Float Warnings"), tr("Overfull \\hboxes"),
        tr("Underfull \\hboxes"), tr("Font Warnings"),
        tr("Font Infos"), tr("Font Errors") };
}

OutputPane::OutputPane(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("CoolBar3"));
    tabs_ = new QTabBar(this);
    tabs_->setObjectName(QStringLiteral("TabSet1"));
    tabs_->setShape(QTabBar::RoundedSouth);
    tabs_->setDrawBase(false);
    tabs_->setExpanding(false);
    for (const QString &caption : tabCaptions())
        tabs_->addTab(caption);

    const QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    shellText_ = new QPlainTextEdit(this);
    shellText_->setObjectName(QStringLiteral("MemoSTDOUT"));
    shellText_->setFont(mono);
    logText_ = new QPlainTextEdit(this);
    logText_->setObjectName(QStringLiteral("MemoLog"));
    logText_->setFont(mono);
    logText_->setReadOnly(true);
    errors_ = new QTreeWidget(this);
    errors_->setObjectName(QStringLiteral("errors"));
    errors_->setRootIsDecorated(false);
    errors_->setHeaderLabels({ tr("File"), tr("Line No."), tr("Message"),
        tr("Line") });
    errors_->header()->setStretchLastSection(true);

    stack_ = new QStackedWidget(this);
    stack_->addWidget(shellText_);
    stack_->addWidget(logText_);
    stack_->addWidget(errors_);

    hideButton_ = new QToolButton(this);
    hideButton_->setObjectName(QStringLiteral("Button1"));
    hideButton_->setText(QStringLiteral("x"));
    hideButton_->setToolTip(tr("Hide Toolbar."));
    hideButton_->setStatusTip(tr("Hide Toolbar."));
    hideButton_->setAutoRaise(true);
    connect(hideButton_, &QToolButton::clicked, this, &OutputPane::hideRequested);
    connect(tabs_, &QTabBar::currentChanged, this, &OutputPane::TabSet1Change);

    auto *bottom = new QHBoxLayout;
    bottom->setContentsMargins(0, 0, 0, 0);
    bottom->addWidget(tabs_, 1);
    bottom->addWidget(hideButton_);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(stack_, 1);
    layout->addLayout(bottom);
}

void OutputPane::TabSet1Change(int index)
{
    if (index <= 1) {
        stack_->setCurrentIndex(index);
        return;
    }
    stack_->setCurrentWidget(errors_);
    Q_EMIT errorTabChosen(index);
}

void OutputPane::hideRemembering()
{
    if (isVisible())
        rememberedHeight_ = height();
    hide();
}

void OutputPane::readHeight(const SettingsValues &settings)
{
    rememberedHeight_ = settings.read(Settings::LogPanelHeight);
}

void OutputPane::writeHeight(SettingsBatch &settings) const
{
    settings.write(Settings::LogPanelHeight, isVisible() ? height() : rememberedHeight_);
}
