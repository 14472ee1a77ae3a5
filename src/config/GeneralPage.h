#pragma once

#include <QWidget>

class QCheckBox;
class QSpinBox;
struct Options;

// The "General" page. Every control writes its option at once, so the
// options act while the dialog is open and no edit waits for a focus change.
class GeneralPage : public QWidget {
    Q_OBJECT
public:
    explicit GeneralPage(Options &options, QWidget *parent = nullptr);
    // Shows the options' values.
    void load();

private:
    void updateEnabling();

    Options &options_;
    QCheckBox *CheckBIB;
    QCheckBox *CheckStructure;
    QCheckBox *CheckAutoSave;
    QSpinBox *EditAutoSave;
    QCheckBox *CheckBackup;
    QCheckBox *checkReopen;
    QCheckBox *CheckFileExtensionsStartup;
};
