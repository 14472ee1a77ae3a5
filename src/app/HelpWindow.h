#pragma once

#include <QWidget>

class QTextBrowser;
class QUrl;

// Shows the program's HTML manuals in a window of its own, so that help
// needs no web browser. Links within the manual stay here; links to the web
// go to the desktop's browser.
class HelpWindow : public QWidget {
    Q_OBJECT
public:
    explicit HelpWindow(QWidget *parent = nullptr);

    // Shows the HTML file (and the part the fragment names) and brings
    // the window forward.
    void showFile(const QString &path, const QString &fragment = QString());
    QTextBrowser *browser() const { return browser_; }

private:
    void follow(const QUrl &url);

    QTextBrowser *browser_;
};
