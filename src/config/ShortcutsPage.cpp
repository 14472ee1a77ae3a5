#include "config/ShortcutsPage.h"

#include "config/TSCutDlg.h"

#include <QFont>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QVBoxLayout>

ShortcutsPage::ShortcutsPage(QWidget *parent) : QWidget(parent), dialog_(new TSCutDlg(this))
{
    setObjectName(QStringLiteral("TabShortcuts"));
    SCutGrid = new QTableWidget(0, 2, this);
    SCutGrid->setObjectName(QStringLiteral("SCutGrid"));
    SCutGrid->setHorizontalHeaderLabels({ tr("Name"), tr("Description") });
    SCutGrid->setColumnWidth(0, 100);
    SCutGrid->horizontalHeader()->setStretchLastSection(true);
    SCutGrid->verticalHeader()->hide();
    SCutGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    SCutGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    SCutGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    connect(SCutGrid, &QTableWidget::currentCellChanged, this, [this](int row) { adaptMemo(row); });

    MemoSCut = new QPlainTextEdit(this);
    MemoSCut->setObjectName(QStringLiteral("MemoSCut"));
    MemoSCut->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    MemoSCut->setLineWrapMode(QPlainTextEdit::NoWrap);
    connect(MemoSCut, &QPlainTextEdit::textChanged, this, [this] {
        const int row = currentRow();
        if (showingCode_ || row < 0)
            return;
        const QString text = MemoSCut->toPlainText();
        shortcuts_[row].code = text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
    });

    auto *add = new QPushButton(tr("&Add"), this);
    add->setObjectName(QStringLiteral("BtnAddSCut"));
    auto *edit = new QPushButton(tr("&Edit"), this);
    edit->setObjectName(QStringLiteral("BtnEditSCut"));
    auto *del = new QPushButton(tr("&Delete"), this);
    del->setObjectName(QStringLiteral("BtnDelSCut"));
    for (QPushButton *button : { add, edit, del })
        button->setAutoDefault(false);
    connect(add, &QPushButton::clicked, this, &ShortcutsPage::BtnAddSCutClick);
    connect(edit, &QPushButton::clicked, this, &ShortcutsPage::BtnEditSCutClick);
    connect(del, &QPushButton::clicked, this, &ShortcutsPage::BtnDelSCutClick);

    auto *buttons = new QVBoxLayout;
    buttons->addWidget(add);
    buttons->addWidget(edit);
    buttons->addWidget(del);
    buttons->addStretch();
    auto *top = new QHBoxLayout;
    top->addWidget(SCutGrid, 1);
    top->addLayout(buttons);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addWidget(new QLabel(tr("Code:"), this));
    layout->addWidget(MemoSCut, 1);
    fillGrid(0);
}

void ShortcutsPage::setShortcuts(const QList<TextShortcut> &shortcuts)
{
    shortcuts_ = shortcuts;
    fillGrid(0);
}

int ShortcutsPage::currentRow() const
{
    const int row = SCutGrid->currentRow();
    return row >= 0 && row < shortcuts_.size() ? row : -1;
}

void ShortcutsPage::fillGrid(int selectRow)
{
    const QSignalBlocker blocker(SCutGrid);
    SCutGrid->setRowCount(int(shortcuts_.size()));
    for (int row = 0; row < shortcuts_.size(); ++row) {
        SCutGrid->setItem(row, 0, new QTableWidgetItem(shortcuts_.at(row).name));
        SCutGrid->setItem(row, 1, new QTableWidgetItem(shortcuts_.at(row).description));
    }
    if (!shortcuts_.isEmpty())
        SCutGrid->setCurrentCell(std::clamp(selectRow, 0, int(shortcuts_.size()) - 1), 0);
    MemoSCut->setEnabled(!shortcuts_.isEmpty());
    adaptMemo(currentRow());
}

void ShortcutsPage::adaptMemo(int row)
{
    showingCode_ = true;
    MemoSCut->setPlainText(row >= 0 && row < shortcuts_.size() ? shortcuts_.at(row).code.join(QLatin1Char('\n'))
                                                               : QString());
    showingCode_ = false;
}

void ShortcutsPage::addShortcut(const QString &name, const QString &description)
{
    const int row = ShortcutFile::insertionRow(shortcuts_, name);
    shortcuts_.insert(row, { name, description, {} });
    fillGrid(row);
}

void ShortcutsPage::editShortcut(int row, const QString &name, const QString &description)
{
    if (row < 0 || row >= shortcuts_.size())
        return;
    // The row keeps its place even when the new name breaks the order.
    shortcuts_[row].name = name;
    shortcuts_[row].description = description;
    fillGrid(row);
}

void ShortcutsPage::deleteShortcut(int row)
{
    if (row < 0 || row >= shortcuts_.size())
        return;
    shortcuts_.removeAt(row);
    fillGrid(row);
}

void ShortcutsPage::BtnAddSCutClick()
{
    dialog_->EditName->clear();
    dialog_->EditDesc->clear();
    if (dialog_->exec() == QDialog::Accepted)
        addShortcut(dialog_->EditName->text().trimmed(), dialog_->EditDesc->text());
}

void ShortcutsPage::BtnEditSCutClick()
{
    const int row = currentRow();
    if (row < 0)
        return;
    dialog_->EditName->setText(shortcuts_.at(row).name);
    dialog_->EditDesc->setText(shortcuts_.at(row).description);
    if (dialog_->exec() == QDialog::Accepted)
        editShortcut(row, dialog_->EditName->text().trimmed(), dialog_->EditDesc->text());
}

void ShortcutsPage::BtnDelSCutClick()
{
    const int row = currentRow();
    if (row >= 0
        && QMessageBox::question(this, tr("Confirm"), tr("Delete current shortcut?"), QMessageBox::Yes | QMessageBox::No)
            == QMessageBox::Yes)
        deleteShortcut(row);
}
