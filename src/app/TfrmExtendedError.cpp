#include "app/TfrmExtendedError.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
enum { IgnoreResult = 10,
    RestartResult,
    ExitResult };
}

TfrmExtendedError::TfrmExtendedError(const QString &message, const QString &fileLine, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("frmExtendedError"));
    setWindowTitle(tr("Unhandled Error in Tavrel XP"));
    setModal(true);

    labelError = new QLabel(message, this);
    labelError->setObjectName(QStringLiteral("labelError"));
    labelError->setAlignment(Qt::AlignCenter);
    labelError->setWordWrap(true);
    labelError->setMinimumWidth(380);
    labelError->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto makeButton = [this](const char *name, const QString &caption, const QString &hint) {
        auto *button = new QPushButton(caption, this);
        button->setObjectName(QLatin1String(name));
        button->setToolTip(hint);
        button->setStatusTip(hint);
        return button;
    };
    btnIgnore = makeButton("btnIgnore", tr("&Ignore"), tr("Ignore Error and continue."));
    btnRestart = makeButton("btnRestart", tr("&Restart App"),
        tr("Restart Tavrel XP. Try to save your work first."));
    btnExit = makeButton("btnExit", tr("&Exit App"),
        tr("Exit Tavrel XP. Try to save your work first."));
    btnCopyClip = makeButton("btnCopyClip", tr("&Copy to clipboard"),
        tr("Copies the error details to the clipboard."));
    btnIgnore->setDefault(true);

    editLog = new QLineEdit(fileLine, this);
    editLog->setObjectName(QStringLiteral("editLog"));
    editLog->setVisible(false);

    connect(btnIgnore, &QPushButton::clicked, this, [this] { done(IgnoreResult); });
    connect(btnRestart, &QPushButton::clicked, this, [this] { done(RestartResult); });
    connect(btnExit, &QPushButton::clicked, this, [this] { done(ExitResult); });
    connect(btnCopyClip, &QPushButton::clicked, this, &TfrmExtendedError::btnCopyClipClick);

    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : { btnIgnore, btnRestart, btnExit, btnCopyClip })
        buttons->addWidget(b);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(labelError);
    layout->addLayout(buttons);
    layout->addWidget(editLog);
}

ErrorReport::Choice TfrmExtendedError::ask()
{
    switch (exec()) {
    case RestartResult:
        return ErrorReport::Choice::Restart;
    case ExitResult:
        return ErrorReport::Choice::Exit;
    default:
        return ErrorReport::Choice::Ignore;
    }
}

void TfrmExtendedError::btnCopyClipClick()
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    clipboard->setText(editLog->text());
}
