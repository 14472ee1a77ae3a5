#include "app/TfrmURLError.h"

#include "base/SettingsStore.h"

#include <QCheckBox>
#include <QDesktopServices>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

TfrmURLError::TfrmURLError(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmURLError"));
    setWindowTitle(tr("Hint"));

    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    Memo1->setMaximumHeight(90);

    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setCursor(Qt::PointingHandCursor);
    Label1->setTextFormat(Qt::RichText);
    connect(Label1, &QLabel::linkActivated, this, [](const QString &link) {
        QDesktopServices::openUrl(QUrl(link));
    });

    CheckBox1 = new QCheckBox(tr("Never show this hint again"), this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));

    OKBtn = new QPushButton(tr("OK"), this);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    OKBtn->setDefault(true);
    connect(OKBtn, &QPushButton::clicked, this, &TfrmURLError::OKBtnClick);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Memo1);
    layout->addWidget(Label1);
    layout->addWidget(CheckBox1);
    layout->addWidget(OKBtn, 0, Qt::AlignRight);
    resize(420, 200);
}

void TfrmURLError::setHint(const QString &text, const QString &linkCaption, const QString &linkTarget,
    const Setting<bool> &suppressSetting)
{
    Memo1->setPlainText(text);
    Label1->setText(QStringLiteral("<a href=\"%1\" style=\"color:blue\">%2</a>")
                        .arg(linkTarget.toHtmlEscaped(), linkCaption.toHtmlEscaped()));
    Label1->setToolTip(linkTarget);
    CheckBox1->setChecked(false);
    suppressSetting_ = suppressSetting;
}

void TfrmURLError::OKBtnClick()
{
    if (!suppressSetting_.key.isEmpty())
        SettingsStore().write(suppressSetting_, CheckBox1->isChecked());
    accept();
}
