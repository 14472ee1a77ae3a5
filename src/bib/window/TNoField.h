#pragma once

#include <QDialog>

class QLabel;
class QListWidget;

// "Field conversion": asked when an entry dropped on another type has a
// field the target type has no slot for. OK puts the value into the field
// chosen in the list, Ignore drops it.
class TNoField : public QDialog {
    Q_OBJECT
public:
    explicit TNoField(QWidget *parent = nullptr);

    // Shows the dialog for one field; the chosen target field, or an empty
    // text for Ignore.
    QString ask(const QString &field, const QStringList &targetFields);

    QLabel *LabelName() const { return labelName_; }
    QListWidget *ListBox() const { return list_; }

private:
    QLabel *labelName_;
    QListWidget *list_;
};
