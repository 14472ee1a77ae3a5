/*
 * Builds tree nodes by copying or moving in the caption and record, and measures a node's depth by
 * counting its ancestors: the root is 0, a project below it is 1.
 */
#include "workplace/WorkplaceNode.h"

WorkplaceNode::WorkplaceNode(WorkplaceNode *parent, const QString &caption_, int image_, const TStructureData &data_)
    : caption(caption_), image(image_), data(data_), parent_(parent)
{
}

WorkplaceNode::WorkplaceNode(WorkplaceNode *parent, QString &&caption_, int image_, TStructureData &&data_)
    : caption(std::move(caption_)), image(image_), data(std::move(data_)), parent_(parent)
{
}

int WorkplaceNode::level() const
{
    int level = 0;
    for (const WorkplaceNode *node = parent_; node; node = node->parent_)
        ++level;
    return level;
}
