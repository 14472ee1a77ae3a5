#pragma once

#include <QTreeWidget>

class QPdfBookmarkModel;
class QPdfDocument;

// The PDF's bookmarks (its outline, as hyperref writes it) as a tree; a
// click goes to the bookmark's page. Empty, and hidden by the pane, when
// the PDF has none.
class PdfOutline : public QTreeWidget {
    Q_OBJECT
public:
    explicit PdfOutline(QPdfDocument *document, QWidget *parent = nullptr);

    // Fills the tree from the document as it is now.
    void documentReloaded();
    bool isEmpty() const { return topLevelItemCount() == 0; }

Q_SIGNALS:
    // The page (from 0) and the height on it in points.
    void placeChosen(int page, double y);

private:
    QPdfBookmarkModel *model_;
};
