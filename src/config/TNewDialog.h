#pragma once

#include "config/TemplateList.h"

#include <QDialog>
#include <QIcon>

class QListWidget;

// File > New: an empty TeX file, an empty BibTeX file, or a copy of one of
// the user's templates. The list is read anew each time the dialog opens.
class TNewDialog : public QDialog {
    Q_OBJECT
public:
    enum class Choice {
        None,
        TeXFile,
        BibFile,
        Template
    };

    TNewDialog(QString templateFolder, QIcon texIcon, QIcon bibIcon, QWidget *parent = nullptr);

    // Fills the list from the template folder.
    void reload();
    Choice choice() const;
    // The chosen template's file, when choice() is Template.
    QString templatePath() const;

    QListWidget *NewList() const { return list_; }

private:
    QString templateFolder_;
    QIcon texIcon_;
    QIcon bibIcon_;
    QListWidget *list_;
};
