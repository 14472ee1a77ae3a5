#pragma once

#include <QIcon>
#include <QMdiSubWindow>
#include <QObject>
#include <QPointer>
#include <QString>

class PdfPane;
class QDockWidget;
class SettingsBatch;
class SettingsValues;
class TMainForm;
class TMDIChild;
struct RunOutcome;

// The PDF pane: docked beside the documents or, as the user chooses, in a
// tab among them. Shows the main file's PDF after a run wrote it, searches
// from the caret to the PDF (the View command, Ctrl+click in the text, the
// internal viewer entry) and hands a Ctrl+click in the PDF to the inverse
// search the outside viewers use.
class PdfController : public QObject {
    Q_OBJECT
public:
    explicit PdfController(TMainForm *form);
    ~PdfController() override;

    PdfPane *pane() const { return pane_; }
    QDockWidget *dock() const { return dock_; }
    QMdiSubWindow *tab() const { return tab_; }
    bool inTab() const { return inTab_; }
    // Moves the pane into a document tab or back into the dock, keeping
    // whether it is shown.
    void setInTab(bool inTab);
    bool isShown() const;
    // Shows the pane (a tab comes to the front) or closes it.
    void setVisible(bool visible);
    void readSettings(const SettingsValues &settings);
    void writeSettings(SettingsBatch &settings) const;
    // Shows the file (the entry "View PDF (internal)"), then the caret's
    // place when the active document is a source of it.
    void view(const QString &pdfPath);
    // A run on target ended: its PDF is shown (or read again) when the run
    // wrote it, in a pane the user did not close; a failed run only
    // refreshes a pane already showing it.
    void runFinished(const QString &target, const RunOutcome &outcome);
    // From the active document's caret to its place in the PDF; false (a
    // status text says why) when there is none.
    bool showCaret(bool quiet = false);

private:
    // The PDF the document's text ends up in: its main file's.
    QString pdfOf(const QString &source) const;
    void watchEditor(TMDIChild *window);
    bool eventFilter(QObject *watched, QEvent *event) override;
    void shownChanged(bool shown);
    QIcon tabIcon() const;

    TMainForm *form_;
    QDockWidget *dock_;
    QPointer<QMdiSubWindow> tab_; // ours while it is out of the document area
    PdfPane *pane_;
    bool inTab_ = false;
    QObject *pressedIn_ = nullptr; // the text a Ctrl+click began in
    bool sized_ = false;
    bool closedByUser_ = false;
};
