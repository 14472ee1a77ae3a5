#include "editor/TMyForm.h"

TMyForm::TMyForm(QWidget *owner, const QString &fileName, int tabIndex_, WorkplaceNode *node_)
    : QMdiSubWindow(owner), tabIndex(tabIndex_), node(node_), myFilename_(fileName)
{
    setAttribute(Qt::WA_DeleteOnClose);
}
