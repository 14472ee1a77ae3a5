#pragma once

#include "config/CustomEntryPage.h"

#include <functional>

class QCheckBox;

// The "Makros" page: the macros of the Makro menu, each a module and a
// procedure of the script engine with a caption, a shortcut and an icon;
// adding, deleting and reordering build the macro actions, the Makro menu
// and its toolbar anew.
class MakrosPage : public CustomEntryPage {
    Q_OBJECT
public:
    explicit MakrosPage(OptionsHost &host, QWidget *parent = nullptr);

    // Shows the host's macro list with the icons, the engine's modules and
    // the debugger switch as read.
    void load(const QList<QIcon> &icons, bool debugger);
    bool debugger() const;
    // Yes/No questions (Reload); a message box unless replaced.
    void setQuestionBox(std::function<bool(const QString &)> ask) { ask_ = std::move(ask); }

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
    void initNewEntry(TCustomEntry &entry) override;
    void showFields(const TCustomEntry *entry) override;
    void updateEnabling() override;

private:
    void fillModules();
    void fillProcedures();

    std::function<bool(const QString &)> ask_;
};
