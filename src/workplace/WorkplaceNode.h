#pragma once

#include "bib/BibRecord.h"

#include <QString>

#include <memory>
#include <vector>

// What a node of the workplace tree stands for.
enum NodeKind : quint8 {
    nkProject = 0,
    nkFile = 1,
    nkSection = 2,
    nkBibEntry = 3,
    nkBibType = 4
};

// The record every node but the root owns.
struct TStructureData {
    qint32 Level = 0;
    qint32 Position = 0;
    quint32 Serial = 0;
    bool Modified = false;
    bool HasFile = false;
    QString IncludeFile;
    QString FileName;
    QString MainFile;
    NodeKind Kind = nkProject;
    TBibEntryRecord Bib; // BIB entry nodes: Fields, FieldCount, ExtraFields
};

// The images of the workplace tree and the document tabs (IconList).
namespace WorkplaceImage {
inline constexpr int Project = 0; // ".TVP"
inline constexpr int Tex = 1; // ".TEX"
inline constexpr int MainFile = 2;
inline constexpr int Folder = 3;
inline constexpr int General = 4;
inline constexpr int Desktop = 5;
inline constexpr int FolderOpen = 6;
} // namespace WorkplaceImage

// One node of the workplace tree. Nodes are owned by their parent; a node
// keeps its address for its whole life, so document windows may hold it
// (the tree tells them before it deletes one).
class WorkplaceNode {
public:
    WorkplaceNode(WorkplaceNode *parent, const QString &caption, int image, const TStructureData &data);
    WorkplaceNode(WorkplaceNode *parent, QString &&caption, int image, TStructureData &&data);

    WorkplaceNode *parent() const { return parent_; }
    const std::vector<std::unique_ptr<WorkplaceNode>> &children() const { return children_; }
    int childCount() const { return int(children_.size()); }
    WorkplaceNode *child(int row) const { return children_[size_t(row)].get(); }
    int row() const { return row_; } // index among the parent's children; 0 for the root
    int level() const; // the root is 0

    QString caption;
    int image;
    bool expanded = false;
    bool isRoot() const { return parent_ == nullptr; }
    // The root has no record; every other node has one.
    TStructureData data;

    // Depth-first, the node itself first.
    template <typename F>
    bool walk(F &&visit)
    {
        if (visit(this))
            return true;
        for (const auto &child : children_)
            if (child->walk(visit))
                return true;
        return false;
    }

private:
    friend class WorkplaceModel;
    WorkplaceNode *parent_;
    int row_ = 0;
    std::vector<std::unique_ptr<WorkplaceNode>> children_;
};
