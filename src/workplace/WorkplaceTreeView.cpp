/*
 * Shows a WorkplaceModel as a header-less tree and keeps the view's open rows and the nodes'
 * expanded flags in step both ways. Expanding or collapsing in the view calls the model's
 * setExpanded. The model's expandRequested signal and its inserted and moved rows make the view
 * open what the nodes record. Double-clicks and context-menu requests are reported as nodes
 * through signals.
 */
#include "workplace/WorkplaceTreeView.h"

#include "workplace/WorkplaceModel.h"

#include <QContextMenuEvent>
#include <QHeaderView>
#include <QMouseEvent>

WorkplaceTreeView::WorkplaceTreeView(QWidget *parent) : QTreeView(parent)
{
    setObjectName(QStringLiteral("TreeView1"));
    setToolTip(tr("This is your project window."));
    header()->hide();
    setRootIsDecorated(false);
    setDragEnabled(true);
    setAcceptDrops(true);
    setDropIndicatorShown(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    setDefaultDropAction(Qt::MoveAction);
    // Editing starts from the edit key or a click on an already selected item, never from a
    // double-click.
    setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
    // Double-clicks are reported as nodeDoubleClicked, so they should not also toggle the row.
    setExpandsOnDoubleClick(false);
    setUniformRowHeights(true);
    // The selection stays as visible when the tree loses the focus.
    QPalette keep = palette();
    // Copies the active highlight colours into the inactive group.
    keep.setColor(QPalette::Inactive, QPalette::Highlight, keep.color(QPalette::Active, QPalette::Highlight));
    keep.setColor(QPalette::Inactive, QPalette::HighlightedText,
        keep.color(QPalette::Active, QPalette::HighlightedText));
    setPalette(keep);
}

void WorkplaceTreeView::setWorkplaceModel(WorkplaceModel *model)
{
    model_ = model;
    setModel(model);
    // The model emits expandRequested only when a flag changes, so the flag set here ends the
    // round trip instead of looping.
    connect(this, &QTreeView::expanded, model, [model](const QModelIndex &index) {
        model->setExpanded(model->nodeOf(index), true);
    });
    connect(this, &QTreeView::collapsed, model, [model](const QModelIndex &index) {
        model->setExpanded(model->nodeOf(index), false);
    });
    connect(model, &WorkplaceModel::expandRequested, this,
        [this](const QModelIndex &index, bool expand) { setExpanded(index, expand); });
    // Nodes made expanded before a view existed, or before their rows were
    // shown, open as the model has them.
    connect(model, &QAbstractItemModel::rowsInserted, this, [this, model](const QModelIndex &parent, int first, int last) {
        if (WorkplaceNode *node = model->nodeOf(parent); node && node->expanded)
            setExpanded(parent, true);
        // Each new row whose node is flagged expanded opens at once. Each inserted row gets its
        // own signal, so deeper rows open as they are added.
        for (int row = first; row <= last; ++row) {
            const QModelIndex index = model->index(row, 0, parent);
            if (WorkplaceNode *child = model->nodeOf(index); child && child->expanded)
                setExpanded(index, true);
        }
    });
    connect(model, &QAbstractItemModel::rowsMoved, this,
        [this, model](const QModelIndex &, int, int, const QModelIndex &destination, int) {
            // A move reopens every flagged node under the destination parent, the moved subtree
            // included.
            if (WorkplaceNode *node = model->nodeOf(destination))
                node->walk([this, model](WorkplaceNode *below) {
                    if (below->expanded)
                        setExpanded(model->indexOf(below), true);
                    return false;
                });
        });
    // The root opens or stays closed as its flag says. This matters when the model was filled
    // before this view was attached.
    setExpanded(model->indexOf(model->root()), model->root()->expanded);
}

WorkplaceNode *WorkplaceTreeView::selectedNode() const
{
    // Without a model, or with no current index, the result is null.
    return model_ ? model_->nodeOf(currentIndex()) : nullptr;
}

void WorkplaceTreeView::selectNode(WorkplaceNode *node)
{
    if (!model_ || !node)
        return;
    const QModelIndex index = model_->indexOf(node);
    setCurrentIndex(index);
    // Scrolls the view so the selected node's row is visible.
    scrollTo(index);
}

void WorkplaceTreeView::mouseDoubleClickEvent(QMouseEvent *event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    WorkplaceNode *node = model_ ? model_->nodeOf(index) : nullptr;
    // The root goes on to QTreeView's own handling, so only non-root nodes are reported.
    if (node && !node->isRoot()) {
        setCurrentIndex(index);
        Q_EMIT nodeDoubleClicked(node);
        event->accept();
        return;
    }
    QTreeView::mouseDoubleClickEvent(event);
}

void WorkplaceTreeView::contextMenuEvent(QContextMenuEvent *event)
{
    const QModelIndex index = indexAt(event->pos());
    // A right-click away from every row keeps the current node, so the pop-up is asked for with
    // the previous selection, or null if there is none.
    if (index.isValid())
        setCurrentIndex(index);
    Q_EMIT popupRequested(selectedNode(), event->globalPos());
}
