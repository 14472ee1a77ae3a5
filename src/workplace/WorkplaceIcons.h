#pragma once

#include <QHash>
#include <QIcon>
#include <QString>

class Workplace;

// ImageList1: the icons of the workplace tree's images and the document
// tabs. The first seven are the program's own; the others are the icons the
// desktop's icon theme gives the MIME type of an extension, with the
// program's file icons where the theme has none.
class WorkplaceIcons {
public:
    // bitmapsDir: ProgramDir + "/Bitmaps".
    WorkplaceIcons(const Workplace *workplace, const QString &bitmapsDir);

    QIcon icon(int image) const;

private:
    QIcon makeIcon(int image) const;
    QIcon iconForExtension(const QString &extension) const;

    const Workplace *workplace_;
    QString bitmapsDir_;
    mutable QHash<int, QIcon> cache_;
};
