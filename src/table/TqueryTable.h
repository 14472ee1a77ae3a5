#pragma once

#include <QDialog>

class QSpinBox;

// The size of a new table: columns and rows, 1 to 100 each.
class TqueryTable : public QDialog {
    Q_OBJECT
public:
    explicit TqueryTable(QWidget *parent = nullptr);

    // The counts typed; 0 for an empty field.
    int cols() const;
    int rows() const;
    QSpinBox *EditCols() const { return cols_; }
    QSpinBox *EditRows() const { return rows_; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    QSpinBox *cols_;
    QSpinBox *rows_;
};
