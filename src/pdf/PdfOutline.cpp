#include "pdf/PdfOutline.h"

#include <QHeaderView>
#include <QPdfBookmarkModel>

namespace {
enum { PageRole = Qt::UserRole,
    HeightRole };
}

PdfOutline::PdfOutline(QPdfDocument *document, QWidget *parent)
    : QTreeWidget(parent), model_(new QPdfBookmarkModel(this))
{
    setObjectName(QStringLiteral("PdfOutline"));
    setHeaderHidden(true);
    setColumnCount(1);
    model_->setDocument(document);
    connect(this, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *item) {
        Q_EMIT placeChosen(item->data(0, PageRole).toInt(), item->data(0, HeightRole).toDouble());
    });
    connect(this, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem *item) {
        Q_EMIT placeChosen(item->data(0, PageRole).toInt(), item->data(0, HeightRole).toDouble());
    });
}

void PdfOutline::documentReloaded()
{
    // Which branches were open stays for the titles that come again.
    QSet<QString> expanded;
    for (QTreeWidgetItemIterator it(this); *it; ++it)
        if ((*it)->isExpanded())
            expanded.insert((*it)->text(0));
    clear();
    const std::function<void(const QModelIndex &, QTreeWidgetItem *)> add
        = [&](const QModelIndex &parent, QTreeWidgetItem *into) {
              for (int row = 0; row < model_->rowCount(parent); ++row) {
                  const QModelIndex index = model_->index(row, 0, parent);
                  auto *item = into ? new QTreeWidgetItem(into) : new QTreeWidgetItem(this);
                  item->setText(0, model_->data(index, int(QPdfBookmarkModel::Role::Title)).toString());
                  item->setData(0, PageRole, model_->data(index, int(QPdfBookmarkModel::Role::Page)));
                  item->setData(0, HeightRole,
                      model_->data(index, int(QPdfBookmarkModel::Role::Location)).toPointF().y());
                  add(index, item);
                  item->setExpanded(expanded.contains(item->text(0)) || !into);
              }
          };
    add(QModelIndex(), nullptr);
}
