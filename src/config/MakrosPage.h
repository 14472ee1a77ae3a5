#pragma once

#include <QIcon>
#include <QList>
#include <QWidget>

#include <functional>

class OptionsHost;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;

// The "Makros" page: the macros of the Makro menu, each a module and a
// procedure of the script engine with a caption, a shortcut and an icon.
// Each change acts on the live list and the entry's action at once;
// adding, deleting and reordering build the macro actions, the Makro menu
// and its toolbar anew from the list, so slots, tags and items agree.
class MakrosPage : public QWidget {
    Q_OBJECT
public:
    explicit MakrosPage(OptionsHost &host, QWidget *parent = nullptr);

    // Shows the host's macro list with the icons, the engine's modules and
    // the debugger switch as read.
    void load(const QList<QIcon> &icons, bool debugger);
    bool debugger() const;
    void setMessageBox(std::function<void(const QString &)> show) { message_ = std::move(show); }
    // Yes/No questions (Reload); a message box unless replaced.
    void setQuestionBox(std::function<bool(const QString &)> ask) { ask_ = std::move(ask); }

    // The page's operations.
    void Button2Click();
    void deleteSelected();
    void chooseShortcut(int index);
    void takeListOrder();
    void btnReloadMakrosClick();

    QListWidget *listMakro;
    QLineEdit *editMakroName;
    QComboBox *EditMakroModule;
    QComboBox *EditMakroProcedure;
    QComboBox *EditMakroSCut;
    QComboBox *EditMakroIcons;
    QPushButton *Button2; // Add
    QPushButton *btnDelMakro;
    QCheckBox *CheckDebug;
    QPushButton *btnReloadMakros;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    int selectedSlot() const;
    void fillList(int selectRow);
    void fillModules();
    void fillProcedures();
    void listMakroClick();
    void updateEnabling();

    OptionsHost &host_;
    QList<QIcon> icons_;
    std::function<void(const QString &)> message_;
    std::function<bool(const QString &)> ask_;
    bool showing_ = false;
};
