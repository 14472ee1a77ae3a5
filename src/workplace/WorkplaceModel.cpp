/*
 * Holds the workplace tree as WorkplaceNode objects, each owned through unique_ptr by its parent,
 * and offers it to Qt views as a one-column model whose single top-level row is the root. Every
 * structural change goes through this class, so it can wrap the edit in the matching begin/end
 * notifications and keep each node's stored row_ and the nodeCount_ total correct. Model indexes
 * carry the node pointer itself, so indexOf and nodeOf convert both ways without searching. Icons,
 * drop permission and the drop action come from callbacks the widget side installs. A drag carries
 * a path of rows, not a pointer.
 */
#include "workplace/WorkplaceModel.h"

#include <QCollator>
#include <QDataStream>
#include <QIODevice>
#include <QMimeData>

#include <algorithm>

namespace {

// The one format mimeTypes advertises and mimeData and draggedNode write and read. Drags without
// it decode to no node and are refused.
const QString nodeMimeType = QStringLiteral("application/x-tavrel-workplace-node");

} // namespace

// The root has no parent, so isRoot holds for it. Its record stays default-built. nodeCount_
// starts at 1 to count it.
WorkplaceModel::WorkplaceModel(QObject *parent)
    : QAbstractItemModel(parent),
      root_(std::make_unique<WorkplaceNode>(nullptr, tr("Workplace"), WorkplaceImage::Desktop,
          TStructureData {}))
{
}

WorkplaceModel::~WorkplaceModel() = default;

// Rows before from keep their numbers. Callers pass the first changed position: after erasing row
// 2 of five children, the children at 3 and 4 become 2 and 3.
void WorkplaceModel::renumber(WorkplaceNode *parent, int from)
{
    for (int i = from; i < parent->childCount(); ++i)
        parent->children_[size_t(i)]->row_ = i;
}

WorkplaceNode *WorkplaceModel::addNode(WorkplaceNode *parent, const QString &caption, int image,
    const TStructureData &data)
{
    // The new child always goes last, so its row is the old child count, and row_ can be set
    // directly without renumbering.
    const int row = parent->childCount();
    beginInsertRows(indexOf(parent), row, row);
    auto node = std::make_unique<WorkplaceNode>(parent, caption, image, data);
    node->row_ = row;
    WorkplaceNode *added = node.get();
    parent->children_.push_back(std::move(node));
    ++nodeCount_;
    endInsertRows();
    return added;
}

void WorkplaceModel::addNodes(WorkplaceNode *parent, std::vector<NewNode> &&nodes)
{
    // Returns early on an empty vector, because a begin call with last below first is not a valid
    // range.
    if (nodes.empty())
        return;
    const int first = parent->childCount();
    // One insertion covers the whole batch: a parent with 3 children receiving 4 nodes announces
    // rows 3 to 6.
    beginInsertRows(indexOf(parent), first, first + int(nodes.size()) - 1);
    parent->children_.reserve(parent->children_.size() + nodes.size());
    int row = first;
    for (NewNode &added : nodes) {
        auto node = std::make_unique<WorkplaceNode>(parent, std::move(added.caption), added.image, std::move(added.data));
        node->row_ = row++;
        parent->children_.push_back(std::move(node));
    }
    nodeCount_ += int(nodes.size());
    // The elements were moved from, so the caller's vector is left empty.
    nodes.clear();
    endInsertRows();
}

// Post-order: children from last to first, each with its own subtree, then the node itself. It
// runs before any row is removed, so listeners can still read the whole subtree.
void WorkplaceModel::announceRemoval(WorkplaceNode *node)
{
    for (int i = node->childCount() - 1; i >= 0; --i)
        announceRemoval(node->child(i));
    Q_EMIT nodeAboutToBeRemoved(node);
}

void WorkplaceModel::removeNode(WorkplaceNode *node)
{
    // Null and the root are ignored, so the tree always keeps its root.
    if (!node || node->isRoot())
        return;
    announceRemoval(node);
    WorkplaceNode *parent = node->parent();
    const int row = node->row();
    int removed = 0;
    // The visitor returns false so walk visits every node, counting the subtree before erase
    // destroys it. A project with two files of three sections each gives 1 + 2 + 6 = 9.
    node->walk([&removed](WorkplaceNode *) {
        ++removed;
        return false;
    });
    beginRemoveRows(indexOf(parent), row, row);
    // Erasing the unique_ptr deletes the node and all its descendants. Later siblings shift down
    // one place and are renumbered from row.
    parent->children_.erase(parent->children_.begin() + row);
    renumber(parent, row);
    nodeCount_ -= removed;
    endRemoveRows();
}

void WorkplaceModel::moveNode(WorkplaceNode *node, WorkplaceNode *newParent)
{
    // Moving the root, a null node, or a node onto itself is ignored.
    if (!node || node->isRoot() || node == newParent)
        return;
    // Walks up from newParent. Finding node there would put it under its own subtree and cut it
    // off from the tree.
    for (WorkplaceNode *up = newParent; up; up = up->parent())
        if (up == node)
            return; // a node cannot move below itself
    WorkplaceNode *oldParent = node->parent();
    const int row = node->row();
    const int destination = newParent->childCount();
    // Already the last child of the same parent, so there is nothing to move.
    if (oldParent == newParent && row == destination - 1)
        return;
    // destination is the child count before the removal, as beginMoveRows counts it. For row 1 of
    // 4 within one parent, destination is 4, and after the erase the node lands at row 3.
    beginMoveRows(indexOf(oldParent), row, row, indexOf(newParent), destination);
    std::unique_ptr<WorkplaceNode> owned = std::move(oldParent->children_[size_t(row)]);
    oldParent->children_.erase(oldParent->children_.begin() + row);
    renumber(oldParent, row);
    owned->parent_ = newParent;
    // Set after the erase, so a move within one parent gets the shrunken count and lands in the
    // last row.
    owned->row_ = newParent->childCount();
    newParent->children_.push_back(std::move(owned));
    endMoveRows();
}

// Keeps views' persistent indexes valid across the reorder. It records the node behind each
// persistent index, sorts, then maps every index to its node's new row before layoutChanged.
void WorkplaceModel::sortChildren(WorkplaceNode *node, bool recursive)
{
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    Q_EMIT layoutAboutToBeChanged();
    const QModelIndexList before = persistentIndexList();
    QList<WorkplaceNode *> nodesBefore;
    nodesBefore.reserve(before.size());
    for (const QModelIndex &index : before)
        nodesBefore.append(nodeOf(index));
    // A lambda cannot name itself, so it receives itself as self in order to recurse into each
    // child level.
    const auto sortLevel = [&](WorkplaceNode *parent, auto &self) -> void {
        // The stable sort keeps captions the collator finds equal, such as "Intro" and "intro", in
        // their previous order.
        std::stable_sort(parent->children_.begin(), parent->children_.end(),
            [&collator](const auto &a, const auto &b) {
                return collator.compare(a->caption, b->caption) < 0;
            });
        renumber(parent, 0);
        if (recursive)
            for (const auto &child : parent->children_)
                self(child.get(), self);
    };
    sortLevel(node, sortLevel);
    QModelIndexList after;
    after.reserve(nodesBefore.size());
    for (WorkplaceNode *moved : nodesBefore)
        after.append(indexOf(moved));
    changePersistentIndexList(before, after);
    Q_EMIT layoutChanged();
}

void WorkplaceModel::setCaption(WorkplaceNode *node, const QString &caption)
{
    if (node->caption == caption)
        return;
    node->caption = caption;
    const QModelIndex index = indexOf(node);
    Q_EMIT dataChanged(index, index, { Qt::DisplayRole, Qt::EditRole });
    // Re-sorts the whole sibling level, not just this node. The root has no parent and is left
    // where it is.
    if (node->parent())
        sortChildren(node->parent());
}

// Assumes the siblings are already in caption order and moves only this node. A trace: siblings A,
// C, E, G with C at row 1 renamed F. The search runs over A, E, G with low 0 and high 3. Middle 1
// reads E, which sorts before F, so low becomes 2. Middle 2 reads G, which sorts after F, so high
// becomes 2. The target is 2, giving A, E, F, G.
void WorkplaceModel::setCaptionInOrder(WorkplaceNode *node, const QString &caption)
{
    if (node->caption == caption)
        return;
    node->caption = caption;
    const QModelIndex index = indexOf(node);
    Q_EMIT dataChanged(index, index, { Qt::DisplayRole, Qt::EditRole });
    WorkplaceNode *parent = node->parent();
    if (!parent)
        return;
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    const int row = node->row();
    auto &siblings = parent->children_;
    // After the last sibling that sorts before or equal to it, as a stable
    // sort would put it.
    int low = 0;
    int high = int(siblings.size()) - 1; // the others, with the node taken out
    while (low < high) {
        const int middle = (low + high) / 2;
        // Maps a position among the other siblings to a real row by skipping the node's own row.
        const WorkplaceNode *other = siblings[size_t(middle < row ? middle : middle + 1)].get();
        if (collator.compare(other->caption, caption) <= 0)
            low = middle + 1;
        else
            high = middle;
    }
    const int target = low; // the node's row once moved
    if (target == row)
        return;
    // Within one parent, Qt counts a downward destination before the removal, hence target + 1. If
    // Qt refuses the move, the node keeps its row with its new caption.
    if (!beginMoveRows(indexOf(parent), row, row, indexOf(parent), target > row ? target + 1 : target))
        return;
    std::unique_ptr<WorkplaceNode> owned = std::move(siblings[size_t(row)]);
    siblings.erase(siblings.begin() + row);
    siblings.insert(siblings.begin() + target, std::move(owned));
    // Only rows from the smaller of the two positions onward changed.
    renumber(parent, std::min(row, target));
    endMoveRows();
}

void WorkplaceModel::setImage(WorkplaceNode *node, int image)
{
    if (node->image == image)
        return;
    node->image = image;
    const QModelIndex index = indexOf(node);
    // Both roles change because the decoration callback is driven by the image number.
    Q_EMIT dataChanged(index, index, { Qt::DecorationRole, ImageRole });
}

void WorkplaceModel::setExpanded(WorkplaceNode *node, bool expanded)
{
    if (!node)
        return;
    const bool changed = node->expanded != expanded;
    node->expanded = expanded;
    // Only nodes already showing a folder image have it swapped. Other images stay unchanged.
    if (node->image == WorkplaceImage::Folder || node->image == WorkplaceImage::FolderOpen)
        setImage(node, expanded ? WorkplaceImage::FolderOpen : WorkplaceImage::Folder);
    // The signal fires only on a real change, which ends the round trip with a view that reports
    // its own expansions here.
    if (changed)
        Q_EMIT expandRequested(indexOf(node), expanded);
}

void WorkplaceModel::expandAll()
{
    // Visits every node, the root included, and opens only those that have children.
    root_->walk([this](WorkplaceNode *node) {
        if (node->childCount() > 0)
            setExpanded(node, true);
        return false;
    });
}

QModelIndex WorkplaceModel::indexOf(const WorkplaceNode *node) const
{
    if (!node)
        return {};
    // The index takes its row from row_, so row_ must be current whenever an index is made.
    return createIndex(node->row(), 0, const_cast<WorkplaceNode *>(node));
}

WorkplaceNode *WorkplaceModel::nodeOf(const QModelIndex &index) const
{
    return index.isValid() ? static_cast<WorkplaceNode *>(index.internalPointer()) : nullptr;
}

void WorkplaceModel::setDropRules(std::function<bool(WorkplaceNode *, WorkplaceNode *)> canDrop,
    std::function<void(WorkplaceNode *, WorkplaceNode *)> drop)
{
    canDrop_ = std::move(canDrop);
    drop_ = std::move(drop);
}

QModelIndex WorkplaceModel::index(int row, int column, const QModelIndex &parent) const
{
    if (column != 0 || row < 0)
        return {};
    // The top level holds only row 0, the root.
    if (!parent.isValid())
        return row == 0 ? indexOf(root_.get()) : QModelIndex();
    WorkplaceNode *node = nodeOf(parent);
    if (row >= node->childCount())
        return {};
    return createIndex(row, 0, node->child(row));
}

QModelIndex WorkplaceModel::parent(const QModelIndex &index) const
{
    WorkplaceNode *node = nodeOf(index);
    // The root's parent is null, which gives the invalid index that stands for the top level.
    return node ? indexOf(node->parent()) : QModelIndex();
}

int WorkplaceModel::rowCount(const QModelIndex &parent) const
{
    // An invalid parent is the top level, which holds exactly one row, the root.
    if (!parent.isValid())
        return 1;
    return parent.column() == 0 ? nodeOf(parent)->childCount() : 0;
}

int WorkplaceModel::columnCount(const QModelIndex &) const
{
    return 1;
}

QVariant WorkplaceModel::data(const QModelIndex &index, int role) const
{
    const WorkplaceNode *node = nodeOf(index);
    if (!node)
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return node->caption;
    case Qt::ToolTipRole:
        // Nodes without a file name return an empty QVariant, so no tooltip is shown.
        return node->data.FileName.isEmpty() ? QVariant() : QVariant(node->data.FileName);
    case Qt::DecorationRole:
        return decoration_ ? decoration_(node->image) : QVariant();
    case ImageRole:
        return node->image;
    default:
        return {};
    }
}

bool WorkplaceModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    WorkplaceNode *node = nodeOf(index);
    // Only project captions can be edited, and not the root's.
    if (role != Qt::EditRole || !node || node->isRoot() || node->data.Kind != nkProject)
        return false;
    const QString caption = value.toString();
    // An unchanged caption reports success but does not mark the project modified or emit
    // projectRenamed.
    if (caption == node->caption)
        return true;
    node->data.Modified = true;
    // The project is marked modified first, then renamed, which re-sorts its level. The signal
    // comes last, when the node is already in its new place.
    setCaption(node, caption);
    Q_EMIT projectRenamed(node);
    return true;
}

Qt::ItemFlags WorkplaceModel::flags(const QModelIndex &index) const
{
    const WorkplaceNode *node = nodeOf(index);
    if (!node)
        return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (node->isRoot())
        return flags;
    // Projects can be renamed and take drops, files and BIB entries can be dragged, and BIB types
    // take drops. Sections and the root do neither.
    switch (node->data.Kind) {
    case nkProject:
        return flags | Qt::ItemIsEditable | Qt::ItemIsDropEnabled;
    case nkFile:
    case nkBibEntry:
        return flags | Qt::ItemIsDragEnabled;
    case nkBibType:
        return flags | Qt::ItemIsDropEnabled;
    case nkSection:
        break;
    }
    return flags;
}

Qt::DropActions WorkplaceModel::supportedDropActions() const
{
    return Qt::MoveAction | Qt::CopyAction;
}

QStringList WorkplaceModel::mimeTypes() const
{
    return { nodeMimeType };
}

QMimeData *WorkplaceModel::mimeData(const QModelIndexList &indexes) const
{
    if (indexes.isEmpty())
        return nullptr;
    // The path of rows from the root names the node without handing out a
    // pointer that could outlive it.
    QList<int> rows;
    // Only the first index is encoded. Rows are collected from the node up, stopping below the
    // root: the second file of the first project gives [0, 1].
    for (const WorkplaceNode *node = nodeOf(indexes.first()); node && !node->isRoot(); node = node->parent())
        rows.prepend(node->row());
    QByteArray encoded;
    QDataStream stream(&encoded, QIODevice::WriteOnly);
    stream << rows;
    auto *data = new QMimeData;
    data->setData(nodeMimeType, encoded);
    return data;
}

WorkplaceNode *WorkplaceModel::draggedNode(const QMimeData *data) const
{
    if (!data || !data->hasFormat(nodeMimeType))
        return nullptr;
    QList<int> rows;
    QDataStream stream(data->data(nodeMimeType));
    stream >> rows;
    WorkplaceNode *node = root_.get();
    // Each row must exist at its level. A path that no longer fits the tree, for example after a
    // removal during the drag, yields null.
    for (int row : rows) {
        if (row < 0 || row >= node->childCount())
            return nullptr;
        node = node->child(row);
    }
    // An empty path leads to the root, which is never a drag source.
    return node->isRoot() ? nullptr : node;
}

bool WorkplaceModel::canDropMimeData(const QMimeData *data, Qt::DropAction, int, int,
    const QModelIndex &parent) const
{
    WorkplaceNode *dragged = draggedNode(data);
    WorkplaceNode *target = nodeOf(parent);
    // Requires both decoded nodes and an installed canDrop_ rule.
    return dragged && target && canDrop_ && canDrop_(dragged, target);
}

bool WorkplaceModel::dropMimeData(const QMimeData *data, Qt::DropAction action, int row, int column,
    const QModelIndex &parent)
{
    // drop_ is checked here too, because canDropMimeData checks only canDrop_.
    if (!canDropMimeData(data, action, row, column, parent) || !drop_)
        return false;
    drop_(draggedNode(data), nodeOf(parent));
    // The drop rules have moved or copied the node themselves; false keeps
    // the view from removing the source rows as well.
    return false;
}
