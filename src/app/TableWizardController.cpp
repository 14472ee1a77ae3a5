#include "app/TableWizardController.h"

#include "editor/DocumentManager.h"
#include "editor/EditorAdapter.h"
#include "editor/TMDIChild.h"
#include "platform/EscState.h"
#include "platform/InputBlock.h"
#include "table/TmakeTable.h"
#include "table/TqueryTable.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>

bool InsertTable(EditorAdapter *editor, const TTableModel &table, const TTableWriteOptions &options)
{
    const TTableText written = GenerateTable(table, options);
    if (!written.complete)
        return false;
    const UndoGroup step(editor);
    editor->replaceSelection(written.text);
    return true;
}

TableWizardController::TableWizardController(DocumentManager *documents, QWidget *window, QLabel *progressPanel,
    std::function<void(const QString &)> status)
    : QObject(window), documents_(documents), window_(window), progressPanel_(progressPanel),
      status_(std::move(status)), query_(new TqueryTable(window)), grid_(new TmakeTable(window))
{
    dialogs_.query = [](TqueryTable &dialog) { return dialog.exec() == QDialog::Accepted; };
    dialogs_.grid = [](TmakeTable &dialog) { return dialog.exec() == QDialog::Accepted; };
    dialogs_.error = [this](const QString &text) { QMessageBox::critical(window_, tr("Error"), text); };
}

void TableWizardController::mnuFormatTableExecute()
{
    auto *window = qobject_cast<TMDIChild *>(documents_->activeDocument());
    if (!window)
        return;
    EditorAdapter *editor = window->MainEdit;
    if (editor->selectionLength() < 2) {
        if (!dialogs_.query(*query_) || query_->cols() < 1 || query_->rows() < 1)
            return;
        // A new table starts with empty cells, not those of the last one.
        grid_->setTable(SetUpNewTable(query_->cols(), query_->rows()));
    } else {
        const std::optional<TTableModel> table = ReadTableBack(editor->selectedText());
        if (!table) {
            dialogs_.error(TableScanError());
            return;
        }
        grid_->setTable(*table);
    }
    if (!dialogs_.grid(*grid_))
        return;
    if (!writeTable(editor))
        status_(tr("Table not inserted: creating it was aborted with [ESC]."));
}

bool TableWizardController::writeTable(EditorAdapter *editor)
{
    status_(tr("Creating table...press [ESC] to abort."));
    const QString rowText = progressPanel_->text();
    const Qt::Alignment rowAlignment = progressPanel_->alignment();
    progressPanel_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    TTableWriteOptions options;
    // Sizes with '.', whatever the locale: TeX reads both, other tools
    // (and tavrel-cli's output) expect the point.
    options.decimalSeparator = QLatin1Char('.');
    options.cancelled = dialogs_.cancelCheck();
    int shown = -1;
    QElapsedTimer sinceEvents;
    sinceEvents.start();
    // While the table is made, window messages run so the progress shows
    // and Esc is seen; the document stays as it was until the table goes in.
    const InputBlock block;
    options.progress = [&](int done, int total) {
        const int percent = int(qint64(done) * 100 / qMax(1, total));
        if (percent != shown) {
            shown = percent;
            progressPanel_->setText(QString::number(percent) + QStringLiteral("%  "));
        }
        if (sinceEvents.elapsed() >= 50) {
            QCoreApplication::processEvents();
            sinceEvents.restart();
        }
    };
    const bool written = InsertTable(editor, grid_->table(), options);
    progressPanel_->setAlignment(rowAlignment);
    progressPanel_->setText(rowText);
    status_(QString());
    return written;
}
