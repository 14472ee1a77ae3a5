#pragma once

#include <QDialog>

class QCheckBox;
class QComboBox;

// "Customize Toolbars": which toolbars show their buttons' captions, and
// the toolbar style, which applies as soon as it is chosen.
class TMyCustomizeFrm : public QDialog {
    Q_OBJECT
public:
    explicit TMyCustomizeFrm(QWidget *parent = nullptr);

    QCheckBox *checkMain;
    QCheckBox *checkTex;
    QCheckBox *checkMakros;
    QComboBox *comboStyle;

Q_SIGNALS:
    void comboStyleChange(int index);
};
