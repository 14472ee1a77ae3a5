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
    explicit TTipDialog(QWidget *parent = nullptr);

    static QStringList tips();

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
