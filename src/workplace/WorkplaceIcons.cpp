/*
 * Builds the icons for the workplace tree's image numbers and keeps each one in cache_ once built.
 * The fixed image numbers map to PNG files under bitmapsDir_/filetypes or to the style's standard
 * icons; the main-file icon is painted from the TeX one. Any other number is looked up in the
 * workplace's IconList, and the extension found there is turned into an icon through its MIME type
 * and the desktop icon theme, with a bundled file icon as the last resort.
 */
#include "workplace/WorkplaceIcons.h"

#include "workplace/Workplace.h"

#include <QApplication>
#include <QMimeDatabase>
#include <QPainter>
#include <QStyle>

WorkplaceIcons::WorkplaceIcons(const Workplace *workplace, const QString &bitmapsDir)
    : workplace_(workplace), bitmapsDir_(bitmapsDir)
{
}

QIcon WorkplaceIcons::icon(int image) const
{
    // A hit returns the stored icon. A miss builds the icon once with makeIcon and stores it,
    // which is why cache_ is mutable in this const method.
    auto it = cache_.constFind(image);
    if (it != cache_.cend())
        return *it;
    const QIcon made = makeIcon(image);
    cache_.insert(image, made);
    return made;
}

QIcon WorkplaceIcons::makeIcon(int image) const
{
    const QString fileTypes = bitmapsDir_ + QStringLiteral("/filetypes/");
    QStyle *style = QApplication::style();
    switch (image) {
    case WorkplaceImage::Project:
        return QIcon(fileTypes + QStringLiteral("project.png"));
    case WorkplaceImage::Tex:
        return QIcon(fileTypes + QStringLiteral("tex.png"));
    case WorkplaceImage::MainFile: {
        // The TeX icon with a red mark in its lower right corner.
        QPixmap pixmap = QIcon(fileTypes + QStringLiteral("tex.png")).pixmap(16, 16);
        // If the PNG cannot be loaded, the dot is still drawn, on a transparent 16 by 16 canvas.
        if (pixmap.isNull()) {
            pixmap = QPixmap(16, 16);
            pixmap.fill(Qt::transparent);
        }
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(Qt::white, 1));
        painter.setBrush(QColor(200, 30, 30));
        // The 7-pixel circle spans 8.5 to 15.5. With the 1-pixel white pen its outline covers 8.0
        // to 16.0, just inside the 16-pixel pixmap.
        painter.drawEllipse(QRectF(8.5, 8.5, 7, 7));
        return QIcon(pixmap);
    }
    case WorkplaceImage::Folder:
        return style->standardIcon(QStyle::SP_DirClosedIcon);
    case WorkplaceImage::FolderOpen:
        return style->standardIcon(QStyle::SP_DirOpenIcon);
    case WorkplaceImage::General:
        return style->standardIcon(QStyle::SP_FileIcon);
    case WorkplaceImage::Desktop:
        return style->standardIcon(QStyle::SP_DesktopIcon);
    default:
        return iconForExtension(workplace_->IconList().value(image));
    }
}

QIcon WorkplaceIcons::iconForExtension(const QString &extension) const
{
    const QString fileTypes = bitmapsDir_ + QStringLiteral("/filetypes/");
    // bib.png is chosen only for the exact upper-case ".BIB"; every other extension falls back to
    // other.png.
    const QIcon fallback(fileTypes
        + (extension == QLatin1String(".BIB") ? QStringLiteral("bib.png") : QStringLiteral("other.png")));
    if (extension.isEmpty())
        return fallback;
    // A dummy file name is built from the lower-cased extension, so ".TEX" becomes "file.tex". It
    // is matched by extension only, so no file is opened.
    const QMimeType mime = QMimeDatabase().mimeTypeForFile(QStringLiteral("file") + extension.toLower(), QMimeDatabase::MatchExtension);
    if (!mime.isValid() || mime.isDefault())
        return fallback;
    // Tries the MIME type's own theme icon first, then its generic theme icon, then the bundled
    // fallback.
    return QIcon::fromTheme(mime.iconName(), QIcon::fromTheme(mime.genericIconName(), fallback));
}
