#include "config/TSCutDlg.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>

TSCutDlg::TSCutDlg(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("SCutDlg"));
    setWindowTitle(tr("Define Shortcut"));
    EditName = new QLineEdit(this);
    EditName->setObjectName(QStringLiteral("EditName"));
    EditDesc = new QLineEdit(this);
    EditDesc->setObjectName(QStringLiteral("EditDesc"));
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    QPushButton *ok = buttons->button(QDialogButtonBox::Ok);
    ok->setEnabled(false);
    connect(EditName, &QLineEdit::textChanged, ok,
        [ok](const QString &name) { ok->setEnabled(!name.trimmed().isEmpty()); });
    auto *layout = new QFormLayout(this);
    layout->addRow(tr("Name:"), EditName);
    layout->addRow(tr("Description:"), EditDesc);
    layout->addRow(buttons);
}

void TSCutDlg::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    EditName->setFocus();
}
