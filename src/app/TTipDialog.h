#pragma once

#include <QDialog>
#include <QStringList>

class QCheckBox;
class QLabel;

// The tips dialog: one tip at a time, with a flag to show it at start.
class TTipDialog : public QDialog
{
    Q_OBJECT
public:
    explicit TTipDialog(QWidget *parent = nullptr);

    static QStringList tips();

    bool showAtStart() const;
    void setShowAtStart(bool on);
    int currentTip() const { return current_; }
    void showTip(int index);

private:
    QStringList tips_;
    int current_ = 0;
    QLabel *tipText_;
    QLabel *tipNumber_;
    QCheckBox *showAtStart_;
};
