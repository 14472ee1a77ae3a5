#pragma once

#include "config/TextLists.h"

#include <QWidget>

class QPlainTextEdit;
class QPushButton;
class QTableWidget;
class TSCutDlg;

// The "Shortcuts" page: the text shortcuts in name order with the code of
// the selected one. The code is taken as it is typed.
class ShortcutsPage : public QWidget {
    Q_OBJECT
public:
    explicit ShortcutsPage(QWidget *parent = nullptr);

    const QList<TextShortcut> &shortcuts() const { return shortcuts_; }
    void setShortcuts(const QList<TextShortcut> &shortcuts);

    // The page's operations, without their dialogs.
    void addShortcut(const QString &name, const QString &description);
    void editShortcut(int row, const QString &name, const QString &description);
    void deleteShortcut(int row);
    int currentRow() const;

    QTableWidget *SCutGrid;
    QPlainTextEdit *MemoSCut;

private:
    void BtnAddSCutClick();
    void BtnEditSCutClick();
    void BtnDelSCutClick();
    void fillGrid(int selectRow);
    void adaptMemo(int row);

    QList<TextShortcut> shortcuts_;
    TSCutDlg *dialog_;
    bool showingCode_ = false;
};
