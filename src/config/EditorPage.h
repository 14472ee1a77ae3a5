#pragma once

#include <QWidget>

#include <functional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTableWidget;
struct Options;

// The "Editor" page: brace flash and its delay, the four completions, the
// AutoSpell colour and the key-conversion table. Every change reaches the
// options at once.
class EditorPage : public QWidget {
    Q_OBJECT
public:
    explicit EditorPage(Options &options, QWidget *parent = nullptr);
    void load();
    // Where refusals are shown (a message box unless replaced).
    void setMessageBox(std::function<void(const QString &)> show) { message_ = std::move(show); }
    // Button1 "Add": the key and its replacement from the two edits. A key
    // that is not exactly one character is refused with a message; a key
    // already in the table gets the new replacement.
    void Button1Click();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void updateEnabling();
    void fillKeys();
    void deleteSelectedKey();

    Options &options_;
    std::function<void(const QString &)> message_;
    QCheckBox *CheckBrace;
    QLineEdit *EditDelay;
    QCheckBox *CheckCompBrace;
    QCheckBox *CheckCompPar;
    QCheckBox *CheckCompBracket;
    QCheckBox *CheckCompMath;
    QComboBox *ColorBox1;
    QTableWidget *GridKeys;
    QLineEdit *EditKey;
    QLineEdit *EditKeyReplace;
    QPushButton *Button1;
    QCheckBox *CheckConvert;
};
