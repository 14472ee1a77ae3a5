#include "config/TNewDialog.h"

#include <QDialogButtonBox>
#include <QListWidget>
#include <QVBoxLayout>

namespace {
constexpr int kindRole = Qt::UserRole;
constexpr int pathRole = Qt::UserRole + 1;
} // namespace

TNewDialog::TNewDialog(QString templateFolder, QIcon texIcon, QIcon bibIcon, QWidget *parent)
    : QDialog(parent), templateFolder_(std::move(templateFolder)), texIcon_(std::move(texIcon)),
      bibIcon_(std::move(bibIcon)), list_(new QListWidget(this))
{
    setObjectName(QStringLiteral("NewDialog"));
    setWindowTitle(tr("New..."));
    list_->setObjectName(QStringLiteral("NewList"));
    list_->setViewMode(QListView::IconMode);
    list_->setIconSize(QSize(32, 32));
    list_->setResizeMode(QListView::Adjust);
    list_->setMovement(QListView::Static);
    list_->setGridSize(QSize(110, 70));
    list_->setWordWrap(true);
    connect(list_, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(list_);
    layout->addWidget(buttons);
    resize(420, 280);
    reload();
}

void TNewDialog::reload()
{
    list_->clear();
    auto add = [this](const QIcon &icon, const QString &caption, Choice kind, const QString &path) {
        auto *item = new QListWidgetItem(icon, caption, list_);
        item->setData(kindRole, int(kind));
        item->setData(pathRole, path);
        item->setToolTip(path);
    };
    add(texIcon_, tr("TEX File"), Choice::TeXFile, QString());
    add(bibIcon_, tr("BIB File"), Choice::BibFile, QString());
    for (const DocumentTemplate &entry : ListTemplates(templateFolder_))
        add(texIcon_, entry.caption, Choice::Template, entry.path);
    list_->setCurrentRow(0);
}

TNewDialog::Choice TNewDialog::choice() const
{
    const QListWidgetItem *item = list_->currentItem();
    return item && item->isSelected() ? Choice(item->data(kindRole).toInt()) : Choice::None;
}

QString TNewDialog::templatePath() const
{
    const QListWidgetItem *item = list_->currentItem();
    return item ? item->data(pathRole).toString() : QString();
}
