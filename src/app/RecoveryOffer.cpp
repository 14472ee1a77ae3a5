#include "app/RecoveryOffer.h"

#include "editor/DocumentManager.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

RecoveryOffer::RecoveryOffer(const QList<RecoveredDocument> &found, QWidget *parent)
    : QDialog(parent), found_(found), list_(new QListWidget(this))
{
    setObjectName(QStringLiteral("RecoveryOffer"));
    setWindowTitle(tr("Recover unsaved work"));
    auto *layout = new QVBoxLayout(this);
    auto *text = new QLabel(tr("Tavrel did not end normally last time. The unsaved text of these documents was "
                               "kept.\nThe checked ones are opened with that text; the others are discarded."),
        this);
    text->setWordWrap(true);
    layout->addWidget(text);
    list_->setObjectName(QStringLiteral("RecoveredList"));
    for (const RecoveredDocument &recovered : found_) {
        auto *item = new QListWidgetItem(
            tr("%1 (kept %2)").arg(recovered.path, QLocale().toString(recovered.written, QLocale::ShortFormat)),
            list_);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Checked);
    }
    layout->addWidget(list_);
    auto *buttons = new QDialogButtonBox(this);
    buttons->addButton(tr("&Restore"), QDialogButtonBox::AcceptRole)->setObjectName(QStringLiteral("btnRestore"));
    buttons->addButton(tr("Decide &later"), QDialogButtonBox::RejectRole)->setObjectName(QStringLiteral("btnLater"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    resize(560, 300);
}

QList<RecoveredDocument> RecoveryOffer::chosen() const
{
    QList<RecoveredDocument> result;
    for (int i = 0; i < found_.size(); ++i)
        if (list_->item(i)->checkState() == Qt::Checked)
            result.append(found_.at(i));
    return result;
}

QList<RecoveredDocument> RecoveryOffer::declined() const
{
    QList<RecoveredDocument> result;
    for (int i = 0; i < found_.size(); ++i)
        if (list_->item(i)->checkState() != Qt::Checked)
            result.append(found_.at(i));
    return result;
}

void RecoveryOffer::run(const QString &folder, DocumentManager *documents, QWidget *parent)
{
    const QList<RecoveredDocument> found = RecoveryKeeper::leftOver(folder);
    if (found.isEmpty())
        return;
    RecoveryOffer offer(found, parent);
    if (offer.exec() != QDialog::Accepted)
        return; // all kept for the next start
    for (const RecoveredDocument &recovered : offer.declined())
        RecoveryKeeper::discard(recovered);
    for (const RecoveredDocument &recovered : offer.chosen())
        documents->restoreRecovered(recovered);
}
