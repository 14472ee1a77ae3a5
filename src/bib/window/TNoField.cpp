/*
 * Asks which field of the target type should take a field it has no slot for: the label names the
 * field, the list offers the target fields, OK takes the chosen one and Ignore drops it. The
 * widgets are built once and ask refills them, centres the dialog and runs it modally for each
 * field.
 */
#include "bib/window/TNoField.h"

#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

TNoField::TNoField(QWidget *parent)
    : QDialog(parent), labelName_(new QLabel(this)), list_(new QListWidget(this))
{
    setObjectName(QStringLiteral("NoField"));
    setWindowTitle(tr("Field conversion"));
    labelName_->setObjectName(QStringLiteral("LabelName"));
    list_->setObjectName(QStringLiteral("ListBox"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(labelName_);
    layout->addWidget(new QLabel(tr("does not exist in the target category. Convert to:"), this));
    layout->addWidget(list_, 1);
    auto *buttons = new QDialogButtonBox(this);
    QPushButton *ok = buttons->addButton(tr("OK"), QDialogButtonBox::AcceptRole);
    ok->setDefault(true);
    buttons->addButton(tr("Ignore"), QDialogButtonBox::RejectRole);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // A double-click on a field chooses it and closes the dialog at once.
    connect(list_, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
    resize(320, 360);
}

QString TNoField::ask(const QString &field, const QStringList &targetFields)
{
    labelName_->setText(tr("A field named %1").arg(field));
    list_->clear();
    // The list is refilled on every call, so choices from an earlier field never remain.
    list_->addItems(targetFields);
    // Nothing chosen at first: an OK by habit must not put the value into
    // the first field (the cite key).
    list_->setCurrentRow(-1);
    // Centred on the primary screen's available area each time; without a primary screen the
    // position is left as it was.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    // Ignore, closing the dialog or OK with no row chosen all give an empty text, which the caller
    // reads as dropping the value.
    if (exec() != QDialog::Accepted || !list_->currentItem())
        return QString();
    return list_->currentItem()->text();
}
