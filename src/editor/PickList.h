#pragma once

#include <QFrame>
#include <QStringList>

class QListWidget;

// The small pick list of the typing aids (the TeX commands, the text
// shortcuts, the citation keys): a pop-up at the caret holding one sorted
// list. It is a real pop-up window, so the window system places it on the
// caret's screen and it closes when the user clicks elsewhere.
class PickList : public QFrame {
    Q_OBJECT
public:
    enum class Mode {
        // Esc cancels; the paging and arrow keys (not Right) move; any other
        // key or a mouse release takes the selected entry, the key itself
        // is not typed.
        Commands,
        // Enter or a mouse release takes the entry, Esc cancels.
        Names,
    };

    explicit PickList(QWidget *parent = nullptr);

    // Shows the items (already sorted) with one selected, placed at the
    // caret's screen point by TypingRules::popupPosition.
    void pick(Mode mode, const QStringList &items, int selected, QPoint caret);
    QListWidget *list() const { return list_; }

Q_SIGNALS:
    void accepted(const QString &item);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void accept();

    QListWidget *list_;
    Mode mode_ = Mode::Names;
};
