#pragma once

#include <QWidget>

class QPlainTextEdit;
struct Options;

// The "Cleanup" page: the extensions of the files Cleanup deletes and the
// folders it cleans, one per line. Edits go to the options at once, so a
// cleanup started while the dialog is open uses what the page shows.
class CleanupPage : public QWidget {
    Q_OBJECT
public:
    explicit CleanupPage(Options &options, QWidget *parent = nullptr);
    // Shows the options' values.
    void load();

    QPlainTextEdit *EditExt;
    QPlainTextEdit *EditDir;

private:
    void addFolder();

    Options &options_;
};
