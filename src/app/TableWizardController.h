#pragma once

#include "table/TableText.h"

#include <QObject>

#include <functional>

class DocumentManager;
class EditorAdapter;
class QLabel;
class QWidget;
class TmakeTable;
class TqueryTable;

// Format > Table: a new table from the size query, or the selected table
// read back, edited in the grid dialog and written into the active TeX
// window's editor. The dialogs are made once, with the controller.
class TableWizardController : public QObject {
    Q_OBJECT
public:
    // How the dialogs run and what the user is told; tests answer them.
    struct Dialogs {
        std::function<bool(TqueryTable &)> query; // true for OK
        std::function<bool(TmakeTable &)> grid; // true for OK
        std::function<void(const QString &)> error;
        // Made at the start of each writing; polled before each cell.
        std::function<std::function<bool()>()> cancelCheck = EscCancelCheck;
    };

    // status shows a text in the messages panel; progressPanel shows the
    // share of cells written.
    TableWizardController(DocumentManager *documents, QWidget *window, QLabel *progressPanel,
        std::function<void(const QString &)> status);

    Dialogs &dialogs() { return dialogs_; }
    TqueryTable *queryDialog() const { return query_; }
    TmakeTable *gridDialog() const { return grid_; }

    void mnuFormatTableExecute();

private:
    bool writeTable(EditorAdapter *editor);

    DocumentManager *documents_;
    QWidget *window_;
    QLabel *progressPanel_;
    std::function<void(const QString &)> status_;
    TqueryTable *query_;
    TmakeTable *grid_;
    Dialogs dialogs_;
};

// Writes the table at the selection (or the caret) as one undo step, once
// its whole text is made; nothing when cancelled says so. False when
// cancelled: the editor is unchanged.
bool InsertTable(EditorAdapter *editor, const TTableModel &table, const TTableWriteOptions &options);
