/*
 * Keeps the output pane's error list in step with the last scanned log. loadAndScan reads and
 * scans a log into log_, and every tab choice or header click refilters and resorts that store
 * into the tree. A double-click resolves the entry's file, opens or activates it, moves the caret
 * and then paints the row red in a queued call; touching an editor clears that highlight.
 * activeLog ties the active document to its main file's log, which sets the log commands' enabled
 * state through the logFound hook.
 */
#include "app/ErrorListController.h"

#include "app/OutputPane.h"
#include "editor/DocumentManager.h"
#include "editor/EditorAdapter.h"
#include "editor/TMDIChild.h"
#include "editor/TextFile.h"
#include "editor/WorkplaceLink.h"
#include "runner/LogScanner.h"
#include "runner/RunTarget.h"

#include <QApplication>
#include <QFileInfo>
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTreeWidget>

namespace {

// The entry's log path is stored under this role in column 0, so a double-click can resolve the
// file without parsing the visible text.
constexpr int PathRole = Qt::UserRole;
// Tabs 2 through 11 of TabSet1 are the list tabs; on any other tab no list is filled.
constexpr int FirstListTab = 2;
constexpr int LastListTab = 11;

} // namespace

ErrorListController::ErrorListController(OutputPane *pane, DocumentManager *documents, Hooks hooks, QObject *parent)
    : QObject(parent), pane_(pane), documents_(documents), hooks_(std::move(hooks))
{
    QTreeWidget *errors = pane_->errors();
    errors->setHeaderLabels({ tr("File"), tr("Text"), tr("Line No."),
        tr("Type") });
    errors->setToolTip(tr("Doubleclick to highlight error in the document."));
    errors->setSelectionBehavior(QAbstractItemView::SelectRows);
    errors->setEditTriggers(QAbstractItemView::NoEditTriggers);
    errors->setAlternatingRowColors(true);
    QHeaderView *header = errors->header();
    header->setStretchLastSection(false);
    header->setSectionResizeMode(1, QHeaderView::Stretch);
    header->resizeSection(0, 150);
    header->resizeSection(3, 100);
    header->setSectionsClickable(true);
    errors->headerItem()->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
    connect(header, &QHeaderView::sectionClicked, this, &ErrorListController::errorsColumnClick);
    connect(errors, &QTreeWidget::itemDoubleClicked, this, [this] { errorsDblClick(); });
    connect(pane_, &OutputPane::errorTabChosen, this, &ErrorListController::FilterErrorList);
    connect(documents_, &DocumentManager::editorTouched, this, &ErrorListController::ClearErrorHighlight);
    connect(documents_, &DocumentManager::activeDocumentChanged, this,
        &ErrorListController::updateLogCommands);
    // A document placed in the tree may have a main file now.
    connect(documents_->workplaceLink(), &WorkplaceLink::documentPlaced, this,
        &ErrorListController::updateLogCommands);
    showSortIndicator();
    updateLogCommands();
}

void ErrorListController::loadAndScan(const QString &path)
{
    // TeX copies the document's bytes into its log, so the log is read the
    // way the documents are.
    TextFile::Loaded loaded;
    QString readError;
    pane_->MemoLog()->setPlainText(
        TextFile::read(path, loaded, readError) ? QString::fromUtf8(loaded.utf8) : QString());
    pane_->MemoLog()->setToolTip(path);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    hooks_.statusText(ScanningLogText());
    const LogScanResult result = ScanLogFile(path);
    QApplication::restoreOverrideCursor();
    log_ = result.entries;
    // Tabs 2 and 3 carry the error and warning counts in their captions.
    pane_->TabSet1()->setTabText(2, ErrorsTabCaption(result.errorCount));
    pane_->TabSet1()->setTabText(3, WarningsTabCaption(result.warningCount));
    hooks_.statusText(ScanFinishedText(result.errorCount, result.warningCount));
    // A log that cannot be opened (removed meanwhile) is just an empty list.
    if (result.status == LogScanResult::Status::ReadError)
        hooks_.error(result.error);
    // The list is refilled only while a list tab is showing; otherwise the next errorTabChosen
    // fills it from the store.
    const int tab = pane_->TabSet1()->currentIndex();
    if (tab >= FirstListTab && tab <= LastListTab)
        FilterErrorList(tab);
}

void ErrorListController::noLog()
{
    log_.clear();
    pane_->MemoLog()->setPlainText(tr("No Log File Found."));
    pane_->MemoLog()->setToolTip(QString());
    pane_->errors()->clear();
}

void ErrorListController::FilterErrorList(int tab)
{
    fill(::FilterErrorList(log_, tab));
}

void ErrorListController::fill(QList<LogEntry> entries)
{
    // The list arrives by value so it can be sorted in place, with the current column and
    // direction, before the tree is rebuilt.
    SortErrorList(entries, sort_);
    QTreeWidget *errors = pane_->errors();
    errors->clear();
    QList<QTreeWidgetItem *> items;
    items.reserve(entries.size());
    for (const LogEntry &entry : entries) {
        // Column 2 holds the line text; the double-click relies on it being empty for entries
        // without a line.
        auto *item = new QTreeWidgetItem({ entry.file, entry.text, entry.lineText, entry.category });
        item->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
        item->setData(0, PathRole, entry.path);
        item->setToolTip(1, entry.text);
        items.append(item);
    }
    errors->addTopLevelItems(items);
}

void ErrorListController::errorsColumnClick(int column)
{
    // The click updates the sort state; then the header shows it and the current list tab is
    // rebuilt from the store in the new order.
    sort_.click(column);
    showSortIndicator();
    const int tab = pane_->TabSet1()->currentIndex();
    if (tab >= FirstListTab && tab <= LastListTab)
        FilterErrorList(tab);
}

void ErrorListController::errorsDblClick()
{
    ClearErrorHighlight();
    QTreeWidgetItem *item = pane_->errors()->currentItem();
    // Entries without a line number have nothing to jump to.
    if (!item || item->text(2).isEmpty())
        return;
    const int line = ErrorLineOf(item->text(2));
    const QString path = item->data(0, PathRole).toString();
    const QString resolved = ResolveLogFile(path, hooks_.lastTarget(), hooks_.findTeXFile);
    if (resolved.isEmpty()) {
        hooks_.error(FileNotFoundText(path));
        return;
    }
    if (TMyForm *open = documents_->FindDocument(resolved))
        documents_->activateDocument(open);
    else
        documents_->CreateMDIChild(resolved);
    auto *window = qobject_cast<TMDIChild *>(documents_->activeDocument());
    if (!window || line <= 0)
        return;
    EditorAdapter *editor = window->MainEdit;
    const int row = qBound(1, line, editor->lineCount());
    editor->setCaretRow(row);
    documents_->ShowRow(window, row);
    editor->setFocus();
    // After the editor's own queued reports of the load and the caret move,
    // which would otherwise take the highlight away at once.
    QPointer<TMDIChild> target = window;
    QMetaObject::invokeMethod(
        this,
        [this, target, row] {
            // The window may have closed before the queued call runs; the QPointer is then null
            // and nothing is painted.
            if (!target)
                return;
            highlighted_ = target;
            firstRow_ = lastRow_ = row;
            target->MainEdit->setRowColours(row, QColor(255, 0, 0), QColor(255, 255, 255));
        },
        Qt::QueuedConnection);
}

void ErrorListController::ClearErrorHighlight()
{
    // The QPointer is null when the highlighted window was destroyed, so there is then no editor
    // to clear.
    if (highlighted_)
        highlighted_->MainEdit->clearRowColours();
    highlighted_ = nullptr;
    firstRow_ = lastRow_ = 0;
}

void ErrorListController::showSortIndicator()
{
    QHeaderView *header = pane_->errors()->header();
    // A negative column means unsorted, so the indicator is hidden.
    header->setSortIndicatorShown(sort_.column >= 0);
    if (sort_.column >= 0)
        header->setSortIndicator(sort_.column, sort_.ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
}

DocumentLog ErrorListController::activeLog() const
{
    TMyForm *active = documents_->activeDocument();
    if (!active || active->MyFilename().isEmpty())
        return {};
    const QString file = active->MyFilename();
    // A new document has no folder yet, so no log either.
    if (QFileInfo(file).isRelative())
        return { file, QString() };
    // Without a mainFileOf hook, an empty main file is passed.
    return LogFileOfDocument(file, hooks_.mainFileOf ? hooks_.mainFileOf(file) : QString());
}

void ErrorListController::updateLogCommands()
{
    // Nothing is reported until the hook is set.
    if (hooks_.logFound)
        hooks_.logFound(!activeLog().log.isEmpty());
}

void ErrorListController::mnuViewLogExecute()
{
    const DocumentLog found = activeLog();
    if (found.file.isEmpty())
        return;
    // View > Log File either reports the missing log or opens the log as a document.
    if (found.log.isEmpty())
        hooks_.error(NoLogFileText(found.file));
    else
        documents_->CreateMDIChild(found.log);
}

void ErrorListController::mnuViewErrorsExecute()
{
    const DocumentLog found = activeLog();
    if (found.file.isEmpty())
        return;
    if (found.log.isEmpty()) {
        pane_->MemoLog()->setPlainText(tr("No Log File Found."));
        hooks_.error(NoLogFileText(found.file));
    } else if (found.log != pane_->MemoLog()->toolTip()) {
        loadAndScan(found.log);
    }
    // Only a hidden pane is switched to the first list tab, so a visible pane keeps the tab the
    // user chose.
    if (!pane_->isVisible()) {
        pane_->TabSet1()->setCurrentIndex(FirstListTab);
        hooks_.showPane();
    }
}
