#pragma once

#include <QDialog>
#include <QPoint>

class QLabel;
class QProgressBar;
class QPushButton;

// The splash window shown while the program starts; afterwards it serves
// as the About box (progress bar hidden, OK button shown).
class TSplash : public QDialog {
    Q_OBJECT
public:
    // homePage: what the link text opens.
    explicit TSplash(const QString &homePage, QWidget *parent = nullptr);

    QProgressBar *ProgressBar() const { return progress_; }
    QPushButton *OKButton() const { return okButton_; }

    void step();
    // Turns the start-up splash into the About box.
    void becomeAboutBox();

protected:
    // Borderless, so a drag anywhere moves it.
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    QProgressBar *progress_;
    QPushButton *okButton_;
    QPoint dragOffset_;
};
