#pragma once

#include "config/CustomEntryPage.h"

class QCheckBox;

// The "TeX-programs" page: the program list with its command line and the
// "force execution" switch; adding, deleting and reordering build the
// actions, the TeX menu and its toolbar anew.
class ProgramsPage : public CustomEntryPage {
    Q_OBJECT
public:
    explicit ProgramsPage(OptionsHost &host, QWidget *parent = nullptr);

    // Shows the host's list with the given icons.
    void load(const QList<QIcon> &icons);

    QListWidget *ListPrg;
    QLineEdit *EditName;
    QLineEdit *EditCommline;
    QComboBox *EditSCut;
    QCheckBox *EditForce;
    QComboBox *EditIcons;

protected:
    void initNewEntry(TCustomEntry &entry) override;
    void showFields(const TCustomEntry *entry) override;
    void updateEnabling() override;
};
