#include "table/TqueryTable.h"

#include "table/TableModel.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QPushButton>
#include <QSpinBox>

namespace {

QSpinBox *countBox(const char *name, QWidget *parent)
{
    auto *box = new QSpinBox(parent);
    box->setObjectName(QLatin1String(name));
    // A count above the storage is capped, not refused.
    box->setRange(1, TTableModel::MaxCount);
    box->setCorrectionMode(QAbstractSpinBox::CorrectToNearestValue);
    return box;
}

int count(const QSpinBox *box)
{
    return box->cleanText().isEmpty() ? 0 : box->value();
}

} // namespace

TqueryTable::TqueryTable(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("queryTable"));
    setWindowTitle(tr("Make table"));
    cols_ = countBox("EditCols", this);
    rows_ = countBox("EditRows", this);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *layout = new QFormLayout(this);
    layout->addRow(tr("Columns"), cols_);
    layout->addRow(tr("Rows"), rows_);
    layout->addRow(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

int TqueryTable::cols() const
{
    return count(cols_);
}

int TqueryTable::rows() const
{
    return count(rows_);
}

void TqueryTable::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    cols_->setValue(2);
    rows_->setValue(2);
    cols_->setFocus();
    cols_->selectAll();
}
