#pragma once

#include <QWidget>

class QPlainTextEdit;
class SettingsBatch;
class SettingsValues;
class QStackedWidget;
class QTabBar;
class QToolButton;
class QTreeWidget;

// The output pane at the bottom: program output, the log text and the
// error list, chosen by the tab row; the "x" button hides the pane.
class OutputPane : public QWidget {
    Q_OBJECT
public:
    explicit OutputPane(QWidget *parent = nullptr);

    static QStringList tabCaptions();

    // The height the pane comes back at: remembered when it hides, read
    // from and written to the settings with the window.
    int rememberedHeight() const { return rememberedHeight_; }
    void hideRemembering();
    void readHeight(const SettingsValues &settings);
    void writeHeight(SettingsBatch &settings) const;

    QTabBar *TabSet1() const { return tabs_; }
    QPlainTextEdit *MemoSTDOUT() const { return shellText_; }
    QPlainTextEdit *MemoLog() const { return logText_; }
    QTreeWidget *errors() const { return errors_; }
    QToolButton *Button1() const { return hideButton_; }

Q_SIGNALS:
    // An error-list tab was chosen; the receiver fills the list with the
    // entries of that tab's category (tab index from 2).
    void errorTabChosen(int tab);
    void hideRequested();

private:
    QTabBar *tabs_;
    QPlainTextEdit *shellText_;
    QPlainTextEdit *logText_;
    QTreeWidget *errors_;
    QToolButton *hideButton_;
    void TabSet1Change(int index);

    QStackedWidget *stack_;
    int rememberedHeight_ = 150;
};
