#include "config/TMyCustomizeFrm.h"

#include "config/ToolbarStyles.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QTabWidget>
#include <QVBoxLayout>

TMyCustomizeFrm::TMyCustomizeFrm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("MyCustomizeFrm"));
    setWindowTitle(tr("Customize Toolbars"));
    auto *tabs = new QTabWidget(this);
    auto *page = new QWidget(tabs);
    tabs->addTab(page, tr("Toolbars"));

    auto *labels = new QGroupBox(tr("Show Button Labels"), page);
    checkMain = new QCheckBox(tr("MainToolbar"), labels);
    checkMain->setObjectName(QStringLiteral("checkMain"));
    checkTex = new QCheckBox(tr("TeX Programs"), labels);
    checkTex->setObjectName(QStringLiteral("checkTex"));
    checkMakros = new QCheckBox(tr("Makros"), labels);
    checkMakros->setObjectName(QStringLiteral("checkMakros"));
    auto *labelsLayout = new QVBoxLayout(labels);
    labelsLayout->addWidget(checkMain);
    labelsLayout->addWidget(checkTex);
    labelsLayout->addWidget(checkMakros);

    comboStyle = new QComboBox(page);
    comboStyle->setObjectName(QStringLiteral("comboStyle"));
    for (const ToolbarStyles::Style &style : ToolbarStyles::all())
        comboStyle->addItem(style.name);
    connect(comboStyle, &QComboBox::activated, this, &TMyCustomizeFrm::comboStyleChange);
    auto *styleRow = new QHBoxLayout;
    auto *styleLabel = new QLabel(tr("Toolbar style:"), page);
    styleLabel->setBuddy(comboStyle);
    styleRow->addWidget(styleLabel);
    styleRow->addWidget(comboStyle, 1);

    auto *pageLayout = new QVBoxLayout(page);
    pageLayout->addWidget(labels);
    pageLayout->addLayout(styleRow);
    pageLayout->addStretch();

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(tabs);
    layout->addWidget(buttons);
}
