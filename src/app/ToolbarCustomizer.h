#pragma once

#include <QObject>
#include <QPalette>
#include <QString>

#include <functional>

class QMainWindow;
class SettingsBatch;
class SettingsValues;

// The toolbars' captions, their style and their saved layout: read at the
// first activation, changed in "Customize Toolbars", written at exit. The
// captions go to the toolbars named ToolbarMain, ToolbarTex and
// ToolbarMakro, whichever exist.
class ToolbarCustomizer : public QObject {
    Q_OBJECT
public:
    // darkChanged runs when the window turns dark or light, so the editor
    // can follow.
    ToolbarCustomizer(QMainWindow *form, const QString &layoutFile, std::function<void()> darkChanged);

    bool checkMain = false;
    bool checkTex = true;
    bool checkMakros = true;
    int style = 0;

    void readSettings(const SettingsValues &settings);
    void writeSettings(SettingsBatch &settings) const;

    // The layout of Toolbars.dat, when there is one; toolbars added since
    // keep their places, those gone are passed over.
    bool restoreLayout();
    bool saveLayout() const;

    // The captions to every toolbar that exists, and the style.
    void apply();
    void applyCaptions();
    void comboStyleChange(int index);

    // View ▸ Customize Toolbars.
    void mnuViewCustomizeExecute();

private:
    QMainWindow *form_;
    QString layoutFile_;
    std::function<void()> darkChanged_;
    QPalette desktopPalette_;
    bool dark_ = false;
};
