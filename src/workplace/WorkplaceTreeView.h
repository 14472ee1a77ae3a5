#pragma once

#include <QTreeView>

class WorkplaceModel;
class WorkplaceNode;

// TreeView1: shows the workplace model, keeps the model's expanded state
// and folder images in step with the view, and reports double-clicks and
// pop-up menu requests by node.
class WorkplaceTreeView : public QTreeView {
    Q_OBJECT
public:
    explicit WorkplaceTreeView(QWidget *parent = nullptr);

    void setWorkplaceModel(WorkplaceModel *model);
    WorkplaceModel *workplaceModel() const { return model_; }

    WorkplaceNode *selectedNode() const;
    void selectNode(WorkplaceNode *node);

Q_SIGNALS:
    void nodeDoubleClicked(WorkplaceNode *node);
    void popupRequested(WorkplaceNode *node, const QPoint &globalPos);

protected:
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    WorkplaceModel *model_ = nullptr;
};
