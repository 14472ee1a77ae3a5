#pragma once

#include "config/TextLists.h"

#include <QDialog>
#include <QStringList>

#include <functional>

class CleanupPage;
class EditorPage;
class GeneralPage;
class MakrosPage;
class OptionsHost;
class ProgramsPage;
class QPushButton;
class QTabWidget;
class ShortcutsPage;
class StructurePage;

// The options dialog "Options": its pages edit the host's live options
// and program list, so a change acts at once. OK saves, Cancel reads
// everything again, Default replaces every setting by the shipped ones.
class Topt : public QDialog {
    Q_OBJECT
public:
    explicit Topt(OptionsHost &host, QWidget *parent = nullptr);

    // Reads the settings, the program list and the user's lists, and shows
    // them on the pages. Run at creation, by Cancel and after Default.
    // With "reclaim file extensions" on, the load registers all file types
    // again, unless reclaim is false (Cancel registers nothing).
    void LoadOptions(bool reclaim = true);
    // Writes what the pages hold: the settings, the program list,
    // "Struct.txt" and "SCuts.txt".
    void SaveOptions();
    // Cancel without closing: everything read again, the program actions
    // made anew from the list read.
    void revert();
    // Default without its question: false (with the error box) when the
    // shipped file cannot be read, and then nothing changed.
    bool restoreDefaults();

    // The lists the typing aids read.
    const QList<TextShortcut> &shortcuts() const;
    const QStringList &keywords() const { return keywords_; }
    QStringList structureCommands() const;

    // Where errors and refusals are shown (message boxes unless replaced).
    void setMessageBox(std::function<void(const QString &)> show);

    QTabWidget *PageControl1;
    QPushButton *BitBtn2; // OK
    QPushButton *BitBtn3; // Cancel
    QPushButton *BitBtn1; // Default

    GeneralPage *generalPage() const { return general_; }
    EditorPage *editorPage() const { return editor_; }
    ProgramsPage *programsPage() const { return programs_; }
    MakrosPage *makrosPage() const { return makros_; }
    StructurePage *structurePage() const { return structure_; }
    ShortcutsPage *shortcutsPage() const { return shortcutsPage_; }

    void done(int result) override;

    // Registers the ticked file types not registered yet and takes our
    // default back from the unticked ones that are; empty on success, else
    // why not (also shown).
    QString RegisterFileExtensions();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void BitBtn1Click();
    void loadKeywords();
    void loadShortcuts();
    void loadStructure();
    void error(const QString &operation, const QString &file, const QString &why);

    OptionsHost &host_;
    std::function<void(const QString &)> message_;
    GeneralPage *general_;
    EditorPage *editor_;
    CleanupPage *cleanup_;
    ProgramsPage *programs_;
    MakrosPage *makros_;
    StructurePage *structure_;
    ShortcutsPage *shortcutsPage_;
    QStringList keywords_;
    QStringList structureLoaded_;
};
