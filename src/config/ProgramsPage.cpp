#include "config/ProgramsPage.h"

#include "config/OptionsHost.h"
#include "runner/ProgramList.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

ProgramsPage::ProgramsPage(OptionsHost &host, QWidget *parent)
    : CustomEntryPage(host,
        { &OptionsHost::programList, &OptionsHost::rebuildProgramActions, &OptionsHost::reservedKeys,
            tr("The list holds %1 programs, as many as it can. Delete one to add another.")
                .arg(ProgramList::SlotCount) },
        parent)
{
    setObjectName(QStringLiteral("TabPrograms"));

    ListPrg = makeList("ListPrg");
    const auto [add, del] = makeAddDelete("BtnAddPrg", "BtnDelPrg");
    EditName = makeCaptionEdit("EditName");
    EditCommline = new QLineEdit(this);
    EditCommline->setObjectName(QStringLiteral("EditCommline"));
    EditSCut = makeShortcutBox("EditSCut");
    EditForce = new QCheckBox(tr("Force execution on current file."), this);
    EditForce->setObjectName(QStringLiteral("EditForce"));
    EditIcons = makeIconBox("EditIcons");

    connect(EditCommline, &QLineEdit::textEdited, this, [this](const QString &text) {
        if (const int slot = selectedSlot())
            entries().entry(slot).Command = text;
    });
    connect(EditForce, &QCheckBox::toggled, this, [this](bool on) {
        if (const int slot = selectedSlot(); slot && !showing_)
            entries().entry(slot).ForceCurrent = on;
    });

    auto *buttons = new QVBoxLayout;
    buttons->addWidget(add);
    buttons->addWidget(del);
    buttons->addStretch();
    auto *top = new QHBoxLayout;
    top->addWidget(ListPrg, 1);
    top->addLayout(buttons);
    auto *fields = new QFormLayout;
    fields->addRow(tr("Name:"), EditName);
    fields->addRow(tr("Command line:"), EditCommline);
    fields->addRow(tr("Shortcut:"), EditSCut);
    fields->addRow(tr("Icon:"), EditIcons);
    fields->addRow(EditForce);
    auto *help = new QLabel(tr("%f - Filename without extension. %n - Current Linenumber in Editor."), this);
    help->setWordWrap(true);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addLayout(fields);
    layout->addWidget(help);
}

void ProgramsPage::load(const QList<QIcon> &icons)
{
    loadIcons(icons);
    fillList(0);
}

void ProgramsPage::initNewEntry(TCustomEntry &entry)
{
    // A number no other entry's name uses, so two new entries never share a caption.
    const ProgramList &list = entries();
    int number = int(list.order.size());
    const auto taken = [&list](const QString &caption) {
        return std::any_of(list.order.cbegin(), list.order.cend(),
            [&](int other) { return list.entry(other).Caption == caption; });
    };
    while (taken(QStringLiteral("NONAME") + QString::number(number)))
        ++number;
    entry.Caption = QStringLiteral("NONAME") + QString::number(number);
}

void ProgramsPage::showFields(const TCustomEntry *entry)
{
    if (entry)
        EditCommline->setText(entry->Command);
    else
        EditCommline->clear();
    EditForce->setChecked(entry && entry->ForceCurrent);
}

void ProgramsPage::updateEnabling()
{
    const bool any = ListPrg->count() > 0;
    for (QWidget *field : std::initializer_list<QWidget *> { EditName, EditCommline, EditSCut, EditForce, EditIcons })
        field->setEnabled(any);
}
