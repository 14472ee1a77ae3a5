#pragma once

#include <QImage>
#include <QList>
#include <QPair>
#include <QPixmap>
#include <QToolBar>

class QGridLayout;

// The user's own toolbar of TeX symbols: every 12x12 bitmap in the folder
// becomes a button whose hint is "\" + the file's base name in lower case;
// the buttons form two rows.
//
// The predefined symbol bars ("Greek", "RelOps", ...) are the same kind of
// bar, filled from SymbolTables with pictures drawn from a math font.
class UserSymbolToolbar : public QToolBar {
    Q_OBJECT
public:
    explicit UserSymbolToolbar(QWidget *parent = nullptr);
    UserSymbolToolbar(const QString &caption, const QString &objectName, QWidget *parent = nullptr);

    // Buttons in two rows: each the hint it inserts and its picture.
    void setSymbols(const QList<QPair<QString, QPixmap>> &symbols);
    // The picture of a Unicode character drawn with the font, fitted into
    // the 12 x 12 button image; an empty picture for character 0.
    static QPixmap symbolPicture(char32_t character, const QFont &font, const QColor &ink);
    // Latin Modern Math (TeX's own design) where it is installed, else the
    // first math font the system has.
    static QFont mathFont();
    // Draws the symbol buttons of a window (the predefined bars' and the
    // user's bitmaps) anew in the application palette's text colour, after
    // the window turned dark or light.
    static void inkSymbolButtons(QWidget *window);

    // Loads "*.bmp" of the folders in name order; a later folder's file
    // replaces one of the same name. Files that fail to load are skipped.
    void load(const QStringList &folders);
    // Draws the loaded bitmaps anew in the ink (the palette's text colour).
    void inkBitmaps(const QColor &ink);
    // A bitmap as a button picture. One in shades of grey is ink on its
    // corner pixel's shade: the darker a pixel, the more opaque the ink, so
    // it reads on any toolbar, dark ones too. A coloured one keeps its
    // colours, its corner pixel's colour made transparent.
    static QPixmap bitmapPicture(const QImage &bitmap, const QColor &ink);

    static QString hintFor(const QString &fileName);
    // The index of the button that ends the first row: the first one past
    // the middle, as the toolbar's wrap flag has always marked it.
    static int wrapIndex(int count);

Q_SIGNALS:
    // The hint text of the clicked button, to be inserted into the document.
    void symbolClicked(const QString &text);

private:
    QList<QImage> bitmaps_; // the loaded pictures, button by button
    QWidget *grid_;
    QGridLayout *layout_;
};
