#pragma once

#include <QWidget>

class QPlainTextEdit;

// The "TeX-Structure" page: the commands that make the outline, outermost
// first, one per line; kept in the user folder's "Struct.txt".
class StructurePage : public QWidget {
    Q_OBJECT
public:
    explicit StructurePage(QWidget *parent = nullptr);
    QStringList commands() const;
    void setCommands(const QStringList &commands);
    QPlainTextEdit *EditStruct;
};
