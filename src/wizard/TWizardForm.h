#pragma once

#include "wizard/WizardSetup.h"

#include <QDialog>

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QTreeWidget;

// The setup wizard's window: five pages beside a picture, with Back, Next,
// Finish and Cancel. It finds the TeX distribution, lets the user choose
// its programs and the installed viewers, and writes them as Tavrel's
// program list.
class TWizardForm : public QDialog {
    Q_OBJECT
public:
    // root: the distribution's root as found at start (may be empty).
    explicit TWizardForm(const QString &root, QWidget *parent = nullptr);

    static constexpr int PageCount = 5;
    int currentPage() const { return page_; }
    QString root() const { return root_; }

    // Answers questions and shows messages; replaceable for tests. A
    // question returns the button pressed.
    using Ask = std::function<int(const QString &text, int buttons)>;
    void setAsk(Ask ask) { ask_ = std::move(ask); }
    // Starts Tavrel; replaceable for tests. False with a reason when it
    // cannot be started.
    using Start = std::function<bool(QString &why)>;
    void setStart(Start start) { start_ = std::move(start); }

    void btnNextClick();
    void btnBackClick();
    void btnFinishClick();
    void btnCancelClick();

private:
    void showPage(int page);
    bool validate(int page);
    void preparePage(int page);
    QString distribution() const;
    QList<WizardSetup::Chosen> chosen() const;
    void startTavrel();
    void browseRoot();

    QString root_;
    QString foundRoot_;
    QString distribution_;
    int page_ = 0;
    Ask ask_;
    Start start_;

    QStackedWidget *pages_;
    QLabel *welcomeText_;
    QLabel *welcomeAdvice_;
    QLabel *rootTitle_;
    QLabel *rootStatus_;
    QLineEdit *rootEdit_;
    QLabel *programsTitle_;
    QLabel *programsText_;
    QTreeWidget *ListView1;
    QLabel *viewerStatus_;
    QLabel *viewerLink_;
    QTreeWidget *ListView2;
    QTreeWidget *ListView3;
    QPushButton *btnBack;
    QPushButton *btnNext;
    QPushButton *btnFinish;
    QPushButton *btnCancel;
};
