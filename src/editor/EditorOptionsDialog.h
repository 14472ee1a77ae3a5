#pragma once

#include "editor/TextLooks.h"

#include <QDialog>

class EditorAdapter;
class QCheckBox;
class QListWidget;
class QPushButton;

// The settings of the TeX highlighting: each style's colours and font
// styles, shown on a sample text as they are changed. The dialog edits a
// copy; the caller takes looks() when it closes with OK.
class EditorOptionsDialog : public QDialog {
    Q_OBJECT
public:
    explicit EditorOptionsDialog(const TextLooks &looks, QWidget *parent = nullptr);

    TextLooks looks() const { return looks_; }
    int currentStyle() const;
    void setCurrentStyle(int style);
    // Changes one style's look, as the controls do.
    void setLook(int style, const TextLook &look);
    EditorAdapter *preview() const { return preview_; }

private:
    void showLook();
    void takeControls();
    void pickColour(bool background);
    void restoreDefaults();

    TextLooks looks_;
    QListWidget *styleList_;
    QPushButton *foreground_;
    QCheckBox *ownBackground_;
    QPushButton *background_;
    QCheckBox *bold_;
    QCheckBox *italic_;
    QCheckBox *underline_;
    EditorAdapter *preview_;
    bool showing_ = false;
};
