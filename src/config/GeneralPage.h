#pragma once

#include "config/FileTypes.h"

#include <QWidget>

class QCheckBox;
class QListWidget;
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

    // Ticks each file type that is registered to Tavrel and unticks the
    // others, so the list shows the desktop's state, not an earlier edit.
    void CheckFileExtensions();
    void tickAllFileTypes();
    // The ticked types that are not registered to Tavrel yet.
    QList<FileTypes::FileType> typesToRegister() const;
    // The unticked types that are registered to Tavrel.
    QList<FileTypes::FileType> typesToUnregister() const;

    QListWidget *checkListExtensions;

private:
    void updateEnabling();
    QList<FileTypes::FileType> typesWhere(Qt::CheckState state, bool registered) const;

    Options &options_;
    QCheckBox *CheckBIB;
    QCheckBox *CheckStructure;
    QCheckBox *CheckAutoSave;
    QSpinBox *EditAutoSave;
    QCheckBox *CheckBackup;
    QCheckBox *checkReopen;
    QCheckBox *CheckFileExtensionsStartup;
};
