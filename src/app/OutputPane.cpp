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
    return {QStringLiteral("Shell"),          QStringLiteral("Log"),
            QStringLiteral("Errors"),         QStringLiteral("Warnings"),
            QStringLiteral("Ref. Errors"),    QStringLiteral("Missing Files"),
            QStringLiteral("Float Warnings"), QStringLiteral("Overfull \\hboxes"),
            QStringLiteral("Underfull \\hboxes"), QStringLiteral("Font Warnings"),
            QStringLiteral("Font Infos"),     QStringLiteral("Font Errors")};
}

OutputPane::OutputPane(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("CoolBar3"));
    TabSet1 = new QTabBar(this);
    TabSet1->setObjectName(QStringLiteral("TabSet1"));
    TabSet1->setShape(QTabBar::RoundedSouth);
    TabSet1->setDrawBase(false);
    TabSet1->setExpanding(false);
    for (const QString &caption : tabCaptions())
        TabSet1->addTab(caption);

    const QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    MemoSTDOUT = new QPlainTextEdit(this);
    MemoSTDOUT->setObjectName(QStringLiteral("MemoSTDOUT"));
    MemoSTDOUT->setFont(mono);
    MemoLog = new QPlainTextEdit(this);
    MemoLog->setObjectName(QStringLiteral("MemoLog"));
    MemoLog->setFont(mono);
    MemoLog->setReadOnly(true);
    errors = new QTreeWidget(this);
    errors->setObjectName(QStringLiteral("errors"));
    errors->setRootIsDecorated(false);
    errors->setHeaderLabels({QStringLiteral("File"), QStringLiteral("Line No."), QStringLiteral("Message"),
                             QStringLiteral("Line")});
    errors->header()->setStretchLastSection(true);

    stack_ = new QStackedWidget(this);
    stack_->addWidget(MemoSTDOUT);
    stack_->addWidget(MemoLog);
    stack_->addWidget(errors);

    Button1 = new QToolButton(this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setText(QStringLiteral("x"));
    Button1->setToolTip(QStringLiteral("Hide Toolbar."));
    Button1->setStatusTip(QStringLiteral("Hide Toolbar."));
    Button1->setAutoRaise(true);
    connect(Button1, &QToolButton::clicked, this, &OutputPane::hideRequested);
    connect(TabSet1, &QTabBar::currentChanged, this, &OutputPane::TabSet1Change);

    auto *bottom = new QHBoxLayout;
    bottom->setContentsMargins(0, 0, 0, 0);
    bottom->addWidget(TabSet1, 1);
    bottom->addWidget(Button1);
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
    stack_->setCurrentWidget(errors);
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
