#pragma once

#include <QWidget>

#include <functional>

class OptionsHost;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;

// The "TeX-programs" page: the program list with its fields. Each change
// acts on the live list and on the entry's own action at once; adding,
// deleting and reordering build the actions, the TeX menu and its toolbar
// anew from the list, so slots, tags and menu items always agree.
class ProgramsPage : public QWidget {
    Q_OBJECT
public:
    explicit ProgramsPage(OptionsHost &host, QWidget *parent = nullptr);

    // Shows the host's list with the given icons.
    void load(const QList<QIcon> &icons);
    void setMessageBox(std::function<void(const QString &)> show) { message_ = std::move(show); }

    // The page's operations.
    void BtnAddPrgClick();
    void deleteSelected();
    // The shortcut choice at an index of EditSCut for the selected entry:
    // refused with a message when another entry or a command has that key.
    void chooseShortcut(int index);
    // The list order was changed by dragging.
    void takeListOrder();

    QListWidget *ListPrg;
    QLineEdit *EditName;
    QLineEdit *EditCommline;
    QComboBox *EditSCut;
    QCheckBox *EditForce;
    QComboBox *EditIcons;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    int selectedSlot() const;
    void fillList(int selectRow);
    void ListPrgClick();
    void updateEnabling();

    OptionsHost &host_;
    QList<QIcon> icons_;
    std::function<void(const QString &)> message_;
    bool showing_ = false;
};
