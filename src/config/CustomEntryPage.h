#pragma once

#include "config/ShortcutClash.h"

#include <QIcon>
#include <QList>
#include <QWidget>

#include <functional>
#include <utility>

class OptionsHost;
class ProgramList;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;
struct TCustomEntry;

// A page that edits a list of TCustomEntry rows live: the list (dragged
// into order, Del deletes), Add and Delete, and the caption, shortcut and
// icon of the selected row. Each change acts on the live list and on the
// entry's own action at once; adding, deleting and reordering have the
// actions and what shows them built anew, so slots, tags and items agree.
// A page makes its controls through the make* calls, in its own tab order,
// and adds its own fields.
class CustomEntryPage : public QWidget {
    Q_OBJECT
public:
    void setMessageBox(std::function<void(const QString &)> show) { message_ = std::move(show); }

    // The page's operations.
    void addEntry();
    void deleteSelected();
    // The shortcut choice at an index of the shortcut box for the selected
    // entry: refused with a message when another entry or a command has
    // that key.
    void chooseShortcut(int index);
    // The list order was changed by dragging.
    void takeListOrder();

protected:
    // The host's list the page edits, what builds its actions anew, the
    // keys its entries must not take, and what Add says when it is full.
    struct HostList {
        ProgramList &(OptionsHost::*entries)();
        void (OptionsHost::*rebuildActions)();
        QList<ReservedKey> (OptionsHost::*reservedKeys)() const;
        QString fullMessage;
    };
    CustomEntryPage(OptionsHost &host, HostList hostList, QWidget *parent);

    ProgramList &entries() const { return (host_.*hostList_.entries)(); }

    // A new entry's values; its caption is still empty.
    virtual void initNewEntry(TCustomEntry &entry) = 0;
    // The page's own fields for an entry, or cleared for none; the common
    // fields are shown already and changes are not taken meanwhile.
    virtual void showFields(const TCustomEntry *entry) = 0;
    virtual void updateEnabling() = 0;

    QListWidget *makeList(const char *name);
    // Add and Delete.
    std::pair<QPushButton *, QPushButton *> makeAddDelete(const char *addName, const char *deleteName);
    QLineEdit *makeCaptionEdit(const char *name);
    QComboBox *makeShortcutBox(const char *name);
    QComboBox *makeIconBox(const char *name);

    // Offers the icons in the icon box.
    void loadIcons(const QList<QIcon> &icons);
    // The list shown anew with a row selected (clamped to the list).
    void fillList(int selectRow);
    // The selected entry's slot; 0 for none.
    int selectedSlot() const;
    // Shows the selected entry in the fields.
    void showSelected();

    bool eventFilter(QObject *watched, QEvent *event) override;

    OptionsHost &host_;
    // True while the page fills its fields, whose change signals are then
    // not edits.
    bool showing_ = false;

private:
    QIcon iconAt(int index) const;
    void takeCaption(const QString &text);
    void takeIcon(int index);

    QListWidget *list_ = nullptr;
    QLineEdit *caption_ = nullptr;
    QComboBox *shortcut_ = nullptr;
    QComboBox *iconBox_ = nullptr;
    HostList hostList_;
    QList<QIcon> icons_;
    std::function<void(const QString &)> message_;
};
