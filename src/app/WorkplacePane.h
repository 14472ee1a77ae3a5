#pragma once

#include <QWidget>

class QLabel;
class SettingsBatch;
class SettingsValues;
class QSplitter;
class QTimer;
class WorkplaceTreeView;

// The workplace pane on the left: the header "Project Manager" above the
// workplace tree. It remembers its width and can hide itself at the left
// border (auto-hide), showing again while the mouse is over it.
class WorkplacePane : public QWidget {
    Q_OBJECT
public:
    // splitter: the splitter between the pane and the document area, in
    // which the pane sits while it is docked; overlayHost: the widget over
    // which it floats while it hides itself.
    WorkplacePane(QSplitter *splitter, QWidget *overlayHost);

    WorkplaceTreeView *TreeView1() const { return tree_; }

    int rememberedWidth() const { return rememberedWidth_; }
    void setRememberedWidth(int width) { rememberedWidth_ = width; }
    int clientWidth() const;
    // The remembered width from the settings, and into them the width the
    // pane comes back at: its own while docked and open, else the
    // remembered one.
    void readWidth(const SettingsValues &settings);
    void writeWidth(SettingsBatch &settings) const;

    // "&Workplace": shows the pane at its remembered width, or remembers the
    // width and hides it.
    void setShown(bool shown);
    // "Auto &Hide Workplace".
    void setAutoHide(bool on);
    bool autoHide() const { return autoHide_; }
    bool poppedOut() const { return poppedOut_; }
    // Parks the pane so that only `visible` pixels stay at the left border.
    void park(int visible = 10);

Q_SIGNALS:
    // The pane's width changed by the user; shown is width > 0.
    void shownChanged(bool shown);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    WorkplaceTreeView *tree_;
    void popOut();
    void timerTick();
    void placeOverlay(int left);

    QSplitter *splitter_;
    QWidget *overlayHost_;
    QTimer *TimerStatusPanel;
    int rememberedWidth_ = 150;
    bool autoHide_ = false;
    bool poppedOut_ = false;
};
