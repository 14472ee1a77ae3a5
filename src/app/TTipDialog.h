#pragma once

#include <QDialog>
#include <QStringList>

class QCheckBox;
class QLabel;
class SettingsBatch;
class SettingsValues;

// The tips dialog: one tip at a time, with a flag to show it at start.
class TTipDialog : public QDialog {
    Q_OBJECT
public:
    // The tips name the folders the user's own button bitmaps go into:
    // the program's Bitmaps folder and the user's symbol folder.
    TTipDialog(const QString &bitmapsFolder, const QString &userSymbolsFolder, QWidget *parent = nullptr);

    static QStringList tips(const QString &bitmapsFolder, const QString &userSymbolsFolder);

    bool showAtStart() const;
    void setShowAtStart(bool on);
    // The flag from and into the settings.
    void readSettings(const SettingsValues &settings);
    void writeSettings(SettingsBatch &settings) const;
    int currentTip() const { return current_; }
    void showTip(int index);

private:
    QStringList tips_;
    int current_ = 0;
    QLabel *tipText_;
    QLabel *tipNumber_;
    QCheckBox *showAtStart_;
};
