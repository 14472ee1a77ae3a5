#include "app/ToolbarCustomizer.h"

#include "base/Settings.h"
#include "base/SettingsStore.h"
#include "config/TMyCustomizeFrm.h"
#include "config/ToolbarStyles.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QMainWindow>
#include <QSaveFile>
#include <QStyle>
#include <QToolBar>

namespace {

QPalette darkPalette()
{
    QPalette palette;
    const QColor window(0x35, 0x35, 0x35);
    const QColor base(0x1e, 0x1e, 0x1e);
    const QColor text(0xe6, 0xe6, 0xe6);
    palette.setColor(QPalette::Window, window);
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::Base, base);
    palette.setColor(QPalette::AlternateBase, window);
    palette.setColor(QPalette::ToolTipBase, window);
    palette.setColor(QPalette::ToolTipText, text);
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::Button, window);
    palette.setColor(QPalette::ButtonText, text);
    palette.setColor(QPalette::BrightText, Qt::white);
    palette.setColor(QPalette::Light, QColor(0x50, 0x50, 0x50));
    palette.setColor(QPalette::Midlight, QColor(0x45, 0x45, 0x45));
    palette.setColor(QPalette::Mid, QColor(0x2a, 0x2a, 0x2a));
    palette.setColor(QPalette::Dark, QColor(0x20, 0x20, 0x20));
    palette.setColor(QPalette::Link, QColor(0x6e, 0xa8, 0xfe));
    palette.setColor(QPalette::Highlight, QColor(0x3d, 0x6e, 0xb4));
    palette.setColor(QPalette::HighlightedText, Qt::white);
    palette.setColor(QPalette::PlaceholderText, QColor(0x90, 0x90, 0x90));
    palette.setColor(QPalette::Disabled, QPalette::Text, QColor(0x80, 0x80, 0x80));
    palette.setColor(QPalette::Disabled, QPalette::WindowText, QColor(0x80, 0x80, 0x80));
    palette.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(0x80, 0x80, 0x80));
    return palette;
}

} // namespace

ToolbarCustomizer::ToolbarCustomizer(QMainWindow *form, const QString &layoutFile, std::function<void()> darkChanged)
    : QObject(form), form_(form), layoutFile_(layoutFile), darkChanged_(std::move(darkChanged)),
      desktopPalette_(QApplication::palette())
{
}

void ToolbarCustomizer::readSettings(const SettingsValues &settings)
{
    checkMain = settings.read(Settings::checkMain);
    checkTex = settings.read(Settings::checkTex);
    checkMakros = settings.read(Settings::checkMakros);
    style = ToolbarStyles::validIndex(settings.read(Settings::style));
}

void ToolbarCustomizer::writeSettings(SettingsBatch &settings) const
{
    settings.write(Settings::checkMain, checkMain);
    settings.write(Settings::checkTex, checkTex);
    settings.write(Settings::checkMakros, checkMakros);
    settings.write(Settings::style, style);
}

bool ToolbarCustomizer::restoreLayout()
{
    QFile layout(layoutFile_);
    if (layoutFile_.isEmpty() || !layout.open(QIODevice::ReadOnly))
        return false;
    return form_->restoreState(layout.readAll());
}

bool ToolbarCustomizer::saveLayout() const
{
    if (layoutFile_.isEmpty())
        return false;
    QSaveFile layout(layoutFile_);
    if (!layout.open(QIODevice::WriteOnly))
        return false;
    layout.write(form_->saveState());
    return layout.commit();
}

void ToolbarCustomizer::applyCaptions()
{
    const struct {
        const char *name;
        bool on;
    } bars[] = { { "ToolbarMain", checkMain }, { "ToolbarTex", checkTex }, { "ToolbarMakro", checkMakros } };
    for (const auto &bar : bars)
        if (auto *toolbar = form_->findChild<QToolBar *>(QLatin1String(bar.name)))
            toolbar->setToolButtonStyle(bar.on ? Qt::ToolButtonTextBesideIcon : Qt::ToolButtonIconOnly);
}

void ToolbarCustomizer::apply()
{
    applyCaptions();
    comboStyleChange(style);
}

void ToolbarCustomizer::comboStyleChange(int index)
{
    style = ToolbarStyles::validIndex(index);
    const ToolbarStyles::Style &chosen = ToolbarStyles::all().at(style);
    if (chosen.dark != dark_) {
        dark_ = chosen.dark;
        QApplication::setPalette(dark_ ? darkPalette() : desktopPalette_);
        if (darkChanged_)
            darkChanged_();
    }
    form_->setStyleSheet(chosen.sheet);
}

void ToolbarCustomizer::mnuViewCustomizeExecute()
{
    TMyCustomizeFrm dialog(form_);
    dialog.checkMain->setChecked(checkMain);
    dialog.checkTex->setChecked(checkTex);
    dialog.checkMakros->setChecked(checkMakros);
    dialog.comboStyle->setCurrentIndex(style);
    connect(&dialog, &TMyCustomizeFrm::comboStyleChange, this, &ToolbarCustomizer::comboStyleChange);
    // Cancel keeps the captions; a style chosen stays, as it applied at once.
    if (dialog.exec() != QDialog::Accepted)
        return;
    checkMain = dialog.checkMain->isChecked();
    checkTex = dialog.checkTex->isChecked();
    checkMakros = dialog.checkMakros->isChecked();
    applyCaptions();
}
