#pragma once

#include <QToolBar>

class QGridLayout;

// The user's own toolbar of TeX symbols: every 12x12 bitmap in the folder
// becomes a button whose hint is "\" + the file's base name in lower case;
// the buttons form two rows.
class UserSymbolToolbar : public QToolBar {
    Q_OBJECT
public:
    explicit UserSymbolToolbar(QWidget *parent = nullptr);

    // Loads "*.bmp" of the folders in name order; a later folder's file
    // replaces one of the same name. Files that fail to load are skipped.
    void load(const QStringList &folders);

    static QString hintFor(const QString &fileName);
    // The index of the button that ends the first row: the first one past
    // the middle, as the toolbar's wrap flag has always marked it.
    static int wrapIndex(int count);

Q_SIGNALS:
    // The hint text of the clicked button, to be inserted into the document.
    void symbolClicked(const QString &text);

private:
    QWidget *grid_;
    QGridLayout *layout_;
};
