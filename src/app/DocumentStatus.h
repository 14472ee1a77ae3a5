#pragma once

#include <QMetaObject>
#include <QObject>
#include <QPointer>

class Document;
class QLabel;
class TMyForm;

// The status bar's panels that tell about the active document: its caret
// row, whether it is modified, and insert or overwrite mode. They follow
// the document's signals; with no document they are empty.
class DocumentStatus : public QObject {
    Q_OBJECT
public:
    DocumentStatus(QLabel *row, QLabel *modified, QLabel *insertMode, QObject *parent = nullptr);

    void follow(Document *document);
    // A text window's document, or the modified state of a window without
    // one (the BIB window).
    void followWindow(TMyForm *window);

private:
    void showRow(int row);
    void showModified(bool modified);
    void showInsertMode(bool insert);

    QLabel *row_;
    QLabel *modified_;
    QLabel *insertMode_;
    QPointer<Document> document_;
    QList<QMetaObject::Connection> connections_;
};
