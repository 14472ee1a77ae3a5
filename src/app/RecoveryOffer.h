#pragma once

#include <QDialog>
#include <QList>

#include "editor/RecoveryKeeper.h"

class DocumentManager;
class QListWidget;

// Lists the unsaved texts a program that did not end normally left behind;
// the checked ones are restored, the others discarded, or all wait for the
// next start.
class RecoveryOffer : public QDialog {
    Q_OBJECT
public:
    RecoveryOffer(const QList<RecoveredDocument> &found, QWidget *parent = nullptr);

    // The ones the user checked (after Restore).
    QList<RecoveredDocument> chosen() const;
    QList<RecoveredDocument> declined() const;

    // Shows the offer when there is something left over, and restores or
    // discards as the user decides.
    static void run(const QString &folder, DocumentManager *documents, QWidget *parent);

private:
    QList<RecoveredDocument> found_;
    QListWidget *list_;
};
