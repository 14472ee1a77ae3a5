#pragma once

#include "workplace/WorkplaceNode.h"

#include <QAbstractItemModel>

#include <functional>
#include <vector>

// The workplace tree's data: one root "Workplace" and below it projects,
// files, sections and BIB nodes, each with its record. Views show it; the
// operations on projects live in Workplace.
class WorkplaceModel : public QAbstractItemModel {
    Q_OBJECT
public:
    static constexpr int ImageRole = Qt::UserRole;

    explicit WorkplaceModel(QObject *parent = nullptr);
    ~WorkplaceModel() override;

    WorkplaceNode *root() const { return root_.get(); }
    // Nodes in the tree, the root included.
    int nodeCount() const { return nodeCount_; }

    // Appends a node as the last child of parent.
    WorkplaceNode *addNode(WorkplaceNode *parent, const QString &caption, int image, const TStructureData &data);
    // Appends many nodes below parent at once, taking their captions and
    // records: views hear of one insertion, not one per node (a database of
    // tens of thousands of entries fills its type nodes in one step).
    struct NewNode {
        QString caption;
        int image = 0;
        TStructureData data;
    };
    void addNodes(WorkplaceNode *parent, std::vector<NewNode> &&nodes);
    // Deletes the node and everything below it; nodeAboutToBeRemoved comes
    // first for each of them, children before their parent.
    void removeNode(WorkplaceNode *node);
    // Makes node the last child of newParent, keeping it and its subtree.
    void moveNode(WorkplaceNode *node, WorkplaceNode *newParent);
    // Orders the children of node by caption (locale-aware), and theirs too
    // when recursive.
    void sortChildren(WorkplaceNode *node, bool recursive = false);
    void setCaption(WorkplaceNode *node, const QString &caption);
    // The same for a node whose siblings are in caption order: it alone
    // moves to its place, found by halving, so a caption among tens of
    // thousands changes at once.
    void setCaptionInOrder(WorkplaceNode *node, const QString &caption);
    void setImage(WorkplaceNode *node, int image);
    // Records the expanded state and swaps the folder images; views follow
    // expandRequested.
    void setExpanded(WorkplaceNode *node, bool expanded);
    void expandAll();

    QModelIndex indexOf(const WorkplaceNode *node) const;
    WorkplaceNode *nodeOf(const QModelIndex &index) const;

    // Decoration of an image index (an icon), given by the widget side.
    void setDecoration(std::function<QVariant(int image)> decoration) { decoration_ = std::move(decoration); }
    // Drag and drop inside the tree: whether dragged may land on target,
    // and what a drop does.
    void setDropRules(std::function<bool(WorkplaceNode *dragged, WorkplaceNode *target)> canDrop,
        std::function<void(WorkplaceNode *dragged, WorkplaceNode *target)> drop);

    // QAbstractItemModel
    QModelIndex index(int row, int column, const QModelIndex &parent = {}) const override;
    QModelIndex parent(const QModelIndex &index) const override;
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    Qt::DropActions supportedDropActions() const override;
    QStringList mimeTypes() const override;
    QMimeData *mimeData(const QModelIndexList &indexes) const override;
    bool canDropMimeData(const QMimeData *data, Qt::DropAction action, int row, int column,
        const QModelIndex &parent) const override;
    bool dropMimeData(const QMimeData *data, Qt::DropAction action, int row, int column,
        const QModelIndex &parent) override;

Q_SIGNALS:
    void nodeAboutToBeRemoved(WorkplaceNode *node);
    void expandRequested(const QModelIndex &index, bool expanded);
    // A project's caption was edited in place.
    void projectRenamed(WorkplaceNode *node);

private:
    WorkplaceNode *draggedNode(const QMimeData *data) const;
    void announceRemoval(WorkplaceNode *node);
    static void renumber(WorkplaceNode *parent, int from);

    std::unique_ptr<WorkplaceNode> root_;
    int nodeCount_ = 1;
    std::function<QVariant(int)> decoration_;
    std::function<bool(WorkplaceNode *, WorkplaceNode *)> canDrop_;
    std::function<void(WorkplaceNode *, WorkplaceNode *)> drop_;
};
